#include "content/FarmSettings.h"

#include <string>

#include "content/ArgumentOutOfRangeError.h"
#include "content/ResourceTypeNames.h"

namespace Tidewren {

float FarmSettings::AnimalCrystalCoef(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Cow: return CowCrystalCoef;
        case ResourceType::Fox: return FoxCrystalCoef;
        case ResourceType::Rabbit: return RabbitCrystalCoef;
        case ResourceType::Chicken: return ChickenCrystalCoef;
        case ResourceType::Pig: return PigCrystalCoef;
        case ResourceType::Dog: return DogCrystalCoef;
        case ResourceType::Cat: return CatCrystalCoef;
        case ResourceType::Panda: return PandaCrystalCoef;
        case ResourceType::Coala: return CoalaCrystalCoef;
        default: break;
    }
    const std::string_view name = ResourceTypeName(resourceType);
    const std::string shown =
        name.empty() ? std::to_string(static_cast<std::int32_t>(resourceType)) : std::string(name);
    throw ArgumentOutOfRangeError("resourceType", shown + " is not an animal");
}

}  // namespace Tidewren

#include "content/FarmsContent.h"

namespace Tidewren {

const AssetRef* FarmsContent::GetFarmPrefabByAnimalType(ResourceType animalType) const {
    switch (animalType) {
        case ResourceType::Cow: return &CowFarm;
        case ResourceType::Fox: return &FoxFarm;
        case ResourceType::Rabbit: return &RabbitFarm;
        case ResourceType::Chicken: return &ChickenFarm;
        case ResourceType::Pig: return &PigFarm;
        case ResourceType::Dog: return &DogFarm;
        case ResourceType::Cat: return &CatFarm;
        case ResourceType::Panda: return &PandaFarm;
        case ResourceType::Coala: return &CoalaFarm;
        default: return nullptr;
    }
}

}  // namespace Tidewren

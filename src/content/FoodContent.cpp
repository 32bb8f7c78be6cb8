#include "content/FoodContent.h"

namespace Tidewren {

const AssetRef* FoodContent::FoodCompositionByResourceType(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Apple: return &AppleCompositionPrefab;
        case ResourceType::Orange: return &OrangeCompositionPrefab;
        case ResourceType::Berry: return &BerryCompositionPrefab;
        case ResourceType::Pumpkin: return &PumpkinCompositionPrefab;
        default: return nullptr;
    }
}

const AssetRef* FoodContent::FoodByResourceType(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Apple: return &ApplePrefab;
        case ResourceType::Orange: return &OrangePrefab;
        case ResourceType::Berry: return &BerryPrefab;
        case ResourceType::Pumpkin: return &PumpkinPrefab;
        default: return nullptr;
    }
}

}  // namespace Tidewren

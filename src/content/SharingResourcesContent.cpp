#include "content/SharingResourcesContent.h"

namespace Tidewren {

const AssetRef* SharingResourcesContent::SharingResourcePrefabByResourceType(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Block: return &BlockPrefab;
        case ResourceType::Coin: return &CoinPrefab;
        case ResourceType::Crystal: return &CrystalPrefab;
        case ResourceType::Cow: return &CowPrefab;
        case ResourceType::Fox: return &FoxPrefab;
        case ResourceType::Rabbit: return &RabbitPrefab;
        case ResourceType::Chicken: return &ChickenPrefab;
        case ResourceType::Pig: return &PigPrefab;
        case ResourceType::Dog: return &DogPrefab;
        case ResourceType::Cat: return &CatPrefab;
        case ResourceType::Panda: return &PandaPrefab;
        case ResourceType::Coala: return &CoalaPrefab;
        case ResourceType::Apple: return &ApplePrefab;
        case ResourceType::Orange: return &OrangePrefab;
        case ResourceType::Berry: return &BerryPrefab;
        case ResourceType::Pumpkin: return &PumpkinPrefab;
        default: return nullptr;
    }
}

}  // namespace Tidewren

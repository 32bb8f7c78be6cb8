#include "content/RewardedItemsContent.h"

namespace Tidewren {

const AssetRef* RewardedItemsContent::GetPrefabRefByResourceType(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Coin: return &ChestPrefabRef;
        case ResourceType::Cow: return &CowCagePrefabRef;
        case ResourceType::Fox: return &FoxCagePrefabRef;
        case ResourceType::Rabbit: return &RabbitCagePrefabRef;
        case ResourceType::Chicken: return &ChickenCagePrefabRef;
        case ResourceType::Pig: return &PigCagePrefabRef;
        case ResourceType::Dog: return &DogCagePrefabRef;
        case ResourceType::Cat: return &CatCagePrefabRef;
        case ResourceType::Panda: return &PandaCagePrefabRef;
        case ResourceType::Coala: return &CoalaCagePrefabRef;
        case ResourceType::Apple: return &AppleCartPrefabRef;
        case ResourceType::Orange: return &OrangeCartPrefabRef;
        case ResourceType::Berry: return &BerryCartPrefabRef;
        case ResourceType::Pumpkin: return &PumpkinCartPrefabRef;
        default: return nullptr;
    }
}

}  // namespace Tidewren

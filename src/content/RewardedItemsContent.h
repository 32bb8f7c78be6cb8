#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Chest, food cart and zoo cage templates, loaded on demand.
struct RewardedItemsContent {
    AssetRef ChestPrefabRef;
    AssetRef AppleCartPrefabRef;
    AssetRef OrangeCartPrefabRef;
    AssetRef PumpkinCartPrefabRef;
    AssetRef BerryCartPrefabRef;
    AssetRef CowCagePrefabRef;
    AssetRef FoxCagePrefabRef;
    AssetRef RabbitCagePrefabRef;
    AssetRef ChickenCagePrefabRef;
    AssetRef PigCagePrefabRef;
    AssetRef DogCagePrefabRef;
    AssetRef CatCagePrefabRef;
    AssetRef PandaCagePrefabRef;
    AssetRef CoalaCagePrefabRef;

    // The item that hands out `resourceType`: the chest for coins, a cage per
    // animal, a cart per food; null for everything else.
    const AssetRef* GetPrefabRefByResourceType(ResourceType resourceType) const;
};

}  // namespace Tidewren

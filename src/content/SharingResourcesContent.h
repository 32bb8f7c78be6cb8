#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// The small tokens that fly from the player to a receiver, kept for the
// whole run.
struct SharingResourcesContent {
    AssetRef BlockPrefab;
    AssetRef CoinPrefab;
    AssetRef CrystalPrefab;
    AssetRef CowPrefab;
    AssetRef FoxPrefab;
    AssetRef RabbitPrefab;
    AssetRef ChickenPrefab;
    AssetRef PigPrefab;
    AssetRef DogPrefab;
    AssetRef CatPrefab;
    AssetRef CoalaPrefab;
    AssetRef PandaPrefab;
    AssetRef ApplePrefab;
    AssetRef OrangePrefab;
    AssetRef BerryPrefab;
    AssetRef PumpkinPrefab;

    // The token of every resource; null for None.
    const AssetRef* SharingResourcePrefabByResourceType(ResourceType resourceType) const;
};

}  // namespace Tidewren

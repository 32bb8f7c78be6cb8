#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Animal models (the trail, the animal on a heap), kept for the whole run.
struct AnimalsContent {
    AssetRef CowPrefab;
    AssetRef FoxPrefab;
    AssetRef RabbitPrefab;
    AssetRef ChickenPrefab;
    AssetRef PigPrefab;
    AssetRef DogPrefab;
    AssetRef CatPrefab;
    AssetRef CoalaPrefab;
    AssetRef PandaPrefab;

    // The model of that animal; null for anything that is not an animal.
    const AssetRef* AnimalPrefabByResourceType(ResourceType resourceType) const;
};

}  // namespace Tidewren

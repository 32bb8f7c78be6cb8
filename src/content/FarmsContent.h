#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Farm templates by animal, loaded on demand.
struct FarmsContent {
    AssetRef CowFarm;
    AssetRef FoxFarm;
    AssetRef RabbitFarm;
    AssetRef ChickenFarm;
    AssetRef PigFarm;
    AssetRef DogFarm;
    AssetRef CatFarm;
    AssetRef CoalaFarm;
    AssetRef PandaFarm;

    // The farm of that animal; null for anything that is not an animal.
    const AssetRef* GetFarmPrefabByAnimalType(ResourceType animalType) const;
};

}  // namespace Tidewren

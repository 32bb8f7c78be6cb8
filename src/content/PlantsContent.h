#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// The plant of each food, loaded on demand; the plant chooses by its food.
struct PlantsContent {
    AssetRef ApplePlant;
    AssetRef OrangePlant;
    AssetRef BerryPlant;
    AssetRef PumpkinPlant;

    // The plant of that food; null for anything that is not a food.
    const AssetRef* PlantByFoodType(ResourceType foodType) const;
};

}  // namespace Tidewren

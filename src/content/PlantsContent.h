#pragma once

#include "content/AssetRef.h"

namespace Tidewren {

// The plant of each food, loaded on demand; the plant chooses by its food.
struct PlantsContent {
    AssetRef ApplePlant;
    AssetRef OrangePlant;
    AssetRef BerryPlant;
    AssetRef PumpkinPlant;
};

}  // namespace Tidewren

#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Food templates, kept for the whole run: the compositions of pieces a plant
// shows, and the single items.
struct FoodContent {
    AssetRef AppleCompositionPrefab;
    AssetRef OrangeCompositionPrefab;
    AssetRef BerryCompositionPrefab;
    AssetRef PumpkinCompositionPrefab;
    AssetRef ApplePrefab;
    AssetRef OrangePrefab;
    AssetRef BerryPrefab;
    AssetRef PumpkinPrefab;

    // Null for anything that is not a food.
    const AssetRef* FoodCompositionByResourceType(ResourceType resourceType) const;
    const AssetRef* FoodByResourceType(ResourceType resourceType) const;
};

}  // namespace Tidewren

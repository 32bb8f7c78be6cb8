#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Indicators shown over the player when a resource arrives, kept for the
// whole run. Animals show none.
struct ResourceReceivingUIContent {
    AssetRef ReceiveCoinUI;
    AssetRef ReceiveCrystalUI;
    AssetRef ReceiveAppleUI;
    AssetRef ReceiveOrangeUI;
    AssetRef ReceivePumpkinUI;
    AssetRef ReceiveBerryUI;
    AssetRef ReceiveBlockUI;

    // Null for the animals and None.
    const AssetRef* GetResourceReceivingUIByResourceType(ResourceType resourceType) const;
};

}  // namespace Tidewren

#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "content/AssetRef.h"
#include "content/FarmConfigData.h"
#include "content/HeapConfigData.h"
#include "content/PlantConfigData.h"
#include "content/RewardedItemConfigData.h"
#include "content/TraderConfigData.h"

namespace Tidewren {

// One zone of a level and everything standing in it.
struct ZoneConfigData {
    // Saved when the zone is unlocked and reported on unlock; unique across
    // the whole chain of levels.
    std::uint64_t InstanceID = 0;
    glm::vec3 Position{0.0f};
    std::int32_t CoinsToUnlock = 10;
    bool Unlocked = false;
    // Unlocking this zone brings the ship.
    bool LastZone = false;
    glm::vec3 CoinReceiverLocalPosition{0.0f};
    // The zone's template, loaded on demand.
    AssetRef prefabRef;
    std::vector<HeapConfigData> HeapDatas;
    std::vector<FarmConfigData> FarmDatas;
    std::vector<PlantConfigData> PlantsDatas;
    std::vector<TraderConfigData> TraderDatas;
    std::vector<RewardedItemConfigData> RewardedItemsDatas;
    // Zones this one opens: once it is unlocked, each of them may be paid for.
    std::vector<std::uint64_t> OpeningZonesIds;
};

}  // namespace Tidewren

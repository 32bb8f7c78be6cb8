#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/AdsSaveData.h"
#include "content/FarmSaveData.h"
#include "content/ResourceType.h"

namespace Tidewren {

// The one saved record of the game. A fresh record is empty: every part that
// owns saved state fills its own fields when a save collects. An absent
// optional is written as null, and a null read back is taken as empty.
struct GameSaveData {
    // The application version that wrote the record; migration starts here.
    std::optional<std::string> Version;
    std::int32_t LevelIndex = 0;
    std::int32_t LevelCount = 0;
    // Amount of every resource, in the order of the live resource table.
    std::optional<std::vector<std::pair<ResourceType, std::int32_t>>> ResourcesAmount;
    // InstanceIDs of the unlocked zones.
    std::optional<std::vector<std::uint64_t>> UnlockedZonesIDs;
    // Every farm's state by its InstanceID.
    std::optional<std::map<std::uint64_t, FarmSaveData>> FarmSaveDatas;
    std::optional<AdsSaveData> Ads;

    bool operator==(const GameSaveData&) const = default;
};

}  // namespace Tidewren

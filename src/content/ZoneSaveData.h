#pragma once

#include <cstdint>

#include "content/ISavableData.h"

namespace Tidewren {

// A zone's lock state. The level persists zones only through the save's
// list of unlocked zones, so coins paid into a locked zone are not kept.
struct ZoneSaveData final : ISavableData {
    std::uint64_t InstanceID = 0;
    bool Unlocked = false;
    std::int32_t CoinsToUnlock = 0;
};

}  // namespace Tidewren

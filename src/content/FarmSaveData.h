#pragma once

#include <cstdint>

namespace Tidewren {

// The saved state of one farm, keyed by its InstanceID.
struct FarmSaveData {
    bool Built = false;
    std::int32_t CollectedAnimalsAmount = 0;

    bool operator==(const FarmSaveData&) const = default;
};

}  // namespace Tidewren

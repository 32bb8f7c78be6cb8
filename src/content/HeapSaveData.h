#pragma once

#include <cstdint>

#include "content/ISavableData.h"

namespace Tidewren {

// What a heap would save; the game's save record keeps no heaps, since every
// heap stands anew when its level loads.
struct HeapSaveData final : ISavableData {
    std::uint64_t InstanceID = 0;
    bool Gathered = false;
};

}  // namespace Tidewren

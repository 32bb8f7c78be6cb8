#pragma once

#include <cstdint>

namespace Tidewren {

// What the pace report holds a played chain to. The game itself never reads
// it: it keeps the economy visible to whoever tunes the levels.
struct BalanceSettings {
    // Blocks a level may begin with before the pace report warns that the
    // heaps give more than the foundations take (about two foundations).
    std::int32_t MostBlocksAtLevelStart = 30;
};

}  // namespace Tidewren

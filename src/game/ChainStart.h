#pragma once

#include <cstdint>

namespace Tidewren {

// Where a game begins in the chain when it does not continue a save: the
// level index to load and the level count before it (each level adds itself
// to the count as it begins, so a fresh game at its third level counts 2
// here). Such a game arrives as a fresh one would: the player's start
// purse, no animals, no progress on the level.
struct ChainStart {
    std::int32_t LevelIndex;
    std::int32_t LevelCount;
};

}  // namespace Tidewren

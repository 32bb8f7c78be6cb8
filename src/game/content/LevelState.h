#pragma once

#include <cstdint>

namespace Tidewren {

// What the level is doing; the player only moves while it is in process.
enum class LevelState : std::int32_t {
    LevelInProcess = 0,
    LevelCompleted = 1,
    LevelPaused = 2,
};

}  // namespace Tidewren

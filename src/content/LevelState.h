#pragma once

#include <cstdint>

namespace Tidewren {

// What the level is doing; the player only moves while it is in process.
enum class LevelState : std::int32_t {
    LevelInProcess = 0,
    LevelCompleted = 1,
    LevelPaused = 2,
};

// "LevelInProcess", "LevelCompleted", "LevelPaused" (run summaries, logs).
constexpr const char* LevelStateName(LevelState state) {
    switch (state) {
        case LevelState::LevelInProcess: return "LevelInProcess";
        case LevelState::LevelCompleted: return "LevelCompleted";
        case LevelState::LevelPaused: return "LevelPaused";
    }
    return "Unknown";
}

}  // namespace Tidewren

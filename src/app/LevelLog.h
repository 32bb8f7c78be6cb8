#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/FrameTime.h"

namespace Tidewren {
class GameEntity;
class LevelEntity;
}

namespace Heapfield {

// The levels a run played, as the summary lists them: for each level begun,
// its LevelIndex, the simulated second it began (its build requested) and
// was completed (the ship reached; absent while it runs), and the purse it
// began with. Watch runs once per frame.
class LevelLog {
public:
    void Watch(const Tidewren::GameEntity& game, const Engine::FrameTime& time);
    std::size_t CompletedLevels() const { return _completed; }
    std::size_t BegunLevels() const { return _levels.size(); }
    nlohmann::ordered_json Summary() const { return _levels; }

private:
    const Tidewren::LevelEntity* _level = nullptr;
    bool _levelCompleted = false;
    std::size_t _completed = 0;
    nlohmann::ordered_json _levels = nlohmann::ordered_json::array();
};

}  // namespace Heapfield

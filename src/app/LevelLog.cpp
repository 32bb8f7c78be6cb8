/*
 * Builds the summary's list of levels by looking at the game once per frame: a level pointer other
 * than the last one opens a new entry, and completion is added to the newest entry.
 */
#include "app/LevelLog.h"

#include <string>

#include "game/GameEntity.h"
#include "content/ResourceTypeNames.h"

namespace Heapfield {

void LevelLog::Watch(const Tidewren::GameEntity& game, const Engine::FrameTime& time) {
    const Tidewren::LevelEntity* level = game.CurrentLevel();
    if (level == nullptr) return;
    if (level != _level) {
        _level = level;
        _levelCompleted = false;
        nlohmann::ordered_json purse = nlohmann::ordered_json::object();
        for (const auto& [type, amount] : game.ResourcesAmount().Items()) {
            purse[std::string(Tidewren::ResourceTypeName(type))] = amount;
        }
        _levels.push_back({{"levelIndex", game.LevelIndex()}, {"startedAt", time.TimeSeconds()}, {"resourcesAtStart", purse}});
    }
    // The flag stamps completion once, although later frames may still find the level in this
    // state.
    if (!_levelCompleted && level->LevelStateValue() == Tidewren::LevelState::LevelCompleted) {
        _levelCompleted = true;
        ++_completed;
        _levels.back()["completedAt"] = time.TimeSeconds();
    }
}

}  // namespace Heapfield

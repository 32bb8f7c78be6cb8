#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/time/FrameTime.h"

namespace Tidewren {
class GameEntity;
class LevelEntity;
}  // namespace Tidewren

namespace Heapfield {

// When each level of a run reached the milestones of its loop
// (--pace-report): begun, first coin earned, each zone opened, ship shown,
// completed, in simulated seconds since the level began, and the purse it
// began with. Watch runs once per frame, after the frame.
//
// Json() is {"levels": [...], "warnings": [...]}; each level is
// {"levelIndex", "levelFile", "startedAt" (the run's second), "resourcesAtStart",
// "firstCoin", "zonesOpened": [{"id", "at"}], "shipShown", "completed",
// "walked" (metres)},
// a milestone not reached left out. Table() is the same, one line a level.
// Warnings() holds a checker-style "warning: file: field: message" line for
// each level begun with more blocks than the catalog's
// Settings.BalanceSettings.MostBlocksAtLevelStart.
class PaceReport {
public:
    void Watch(const Tidewren::GameEntity& game, const Engine::FrameTime& time);
    nlohmann::ordered_json Json() const;
    std::string Table() const;
    const std::vector<std::string>& Warnings() const { return _warnings; }

private:
    struct ZoneOpened {
        std::uint64_t Id = 0;
        double At = 0.0;
    };
    struct Level {
        std::int32_t LevelIndex = 0;
        std::string LevelFile;
        double StartedAt = 0.0;
        nlohmann::ordered_json ResourcesAtStart;
        std::optional<double> FirstCoin;
        std::vector<ZoneOpened> ZonesOpened;
        std::optional<double> ShipShown;
        std::optional<double> Completed;
        // Metres the player walked in the level (the autoplayer goes
        // straight; a newcomer's pace follows from it, see docs/levels.md).
        double Walked = 0.0;
    };

    void Begin(const Tidewren::GameEntity& game, const Tidewren::LevelEntity& level, const Engine::FrameTime& time);

    const Tidewren::LevelEntity* _level = nullptr;
    // Coins held at the end of the last frame watched in this level.
    std::int32_t _coins = 0;
    // Where the player stood then; none before the player is made.
    std::optional<glm::vec3> _standing;
    // Zones seen so far in this level, by InstanceID, and whether each was open.
    std::vector<std::pair<std::uint64_t, bool>> _zones;
    std::vector<Level> _levels;
    std::vector<std::string> _warnings;
};

}  // namespace Heapfield

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/WalkGridCache.h"
#include "engine/core/ILog.h"
#include "engine/time/Ticks.h"
#include "game/guidance/GoalChoice.h"

namespace Engine {
class InputRoutes;
}

namespace Tidewren {
class ChestPopupEntity;
class GameEntity;
class LevelEntity;
}

namespace Heapfield {

class GameSession;

// Plays the game by itself through the stick, as a thumb would (--autoplay):
// the whole loop of each level, one goal at a time as the game's GoalChoice
// chooses them (swamp heaps and plants, build, stock and feed the farms, pick up the
// crystals, sell them, pay the zones, take the ship), then presses the
// next-level button, level after level. It goes round solid colliders on a
// coarse walk grid, planned anew whenever its goal or the open zones change
// (the grid itself is sampled again only when the solid colliders change).
//
// A watchdog fails the run when nothing moves forward for StallSeconds of
// game time: no step nearer the goal, no coin paid or earned, nothing handed
// over or picked up, nothing gathered at a heap or plant it went for, no
// zone opened, no new level. The reason is logged and Failure() tells it.
//
// Steer runs once per frame in the input phase, after the UI handled input.
class Autoplayer {
public:
    static constexpr double StallSeconds = 30.0;
    static constexpr const char* NextLevelButton = "NextLevelButton";
    static constexpr const char* RefuseChestButton = "RefuseButton";

    static constexpr const char* ShowChestAdButton = "ShowAdButton";
    // With watchAds, how long a chest's offer is tried before the coins are
    // taken without a video (no ad found, or a video that never ended).
    static constexpr double ChestAdPatienceSeconds = 20.0;

    // With `watchAds` it asks for a chest's video instead of refusing it.
    Autoplayer(GameSession& session, Engine::ILog& log, bool watchAds = false);
    ~Autoplayer();

    void Steer();
    bool HasFailed() const { return _failure.has_value(); }
    const std::optional<std::string>& Failure() const { return _failure; }

private:
    glm::vec2 Follow(const Tidewren::LevelEntity& level, const Tidewren::Goal& goal, const glm::vec3& player);
    void PlanPath(const Tidewren::LevelEntity& level, const glm::vec3& player, const Tidewren::Goal& goal);
    // How far the player walks in this frame with the stick pushed.
    float FrameStep(const Tidewren::LevelEntity& level) const;
    // Compares the purse with the last frame's: whether it changed in a way
    // that moves the game on, and whether anything was gathered.
    void WatchPurse(const Tidewren::GameEntity& game, bool& movedOn, bool& gathered);
    void MarkProgress();
    void Watch(const std::string& what);

    void AnswerChest(Engine::InputRoutes& routes, const Tidewren::ChestPopupEntity& popup);

    GameSession& _session;
    bool _watchAds = false;
    // When the chest popup on screen was first seen open; zero while none is.
    Engine::Ticks _chestOfferedAt = 0;
    Engine::ILog& _log;
    Tidewren::GoalChoice _goals;
    const Tidewren::LevelEntity* _level = nullptr;
    std::string _goalKey;
    std::size_t _openZones = 0;
    WalkGridCache _grids;
    std::vector<glm::vec3> _path;
    std::size_t _waypoint = 0;
    float _bestDistance = 0.0f;
    std::map<std::int32_t, std::int32_t> _purse;
    Engine::Ticks _lastProgress = 0;
    std::optional<std::string> _failure;
};

}  // namespace Heapfield

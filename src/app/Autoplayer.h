#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/WalkGrid.h"
#include "engine/core/ILog.h"
#include "engine/time/Ticks.h"

namespace Tidewren {
class LevelEntity;
}

namespace Heapfield {

class GameSession;

// Plays the game by itself through the stick, as a thumb would (--autoplay):
// swamps each heap and plant of the open zones once (standing beside it
// until it bursts), walks to the coin receiver of the nearest zone it can
// pay and stands there until the zone opens, then to the ship once it
// shows, then presses the next-level button, level after level. It goes round solid colliders on a
// coarse walk grid, rebuilt whenever its goal or the open zones change. A
// watchdog fails the run when nothing moves forward (no step nearer the
// goal, no coin paid, nothing gained, no zone opened, no new level) for
// StallSeconds of game
// time: the reason is logged and Failure() tells it.
//
// Steer runs once per frame in the input phase, after the UI handled input.
class Autoplayer {
public:
    static constexpr double StallSeconds = 30.0;
    static constexpr const char* NextLevelButton = "NextLevelButton";

    Autoplayer(GameSession& session, Engine::ILog& log);
    ~Autoplayer();

    void Steer();
    bool HasFailed() const { return _failure.has_value(); }
    const std::optional<std::string>& Failure() const { return _failure; }

private:
    struct Goal {
        std::string What;  // "zone 110002", "the ship"
        glm::vec3 Where{0.0f};
        bool StandThere = false;
        // How near the end of the path counts as there, for a goal to stand at.
        float Reach = 0.4f;
        // Gathering resources there counts as progress (standing idle
        // beside a plant that keeps growing back does not).
        bool Gathers = false;
    };

    std::optional<Goal> ChooseGoal(const Tidewren::LevelEntity& level, const glm::vec3& player) const;
    // The nearest heap or plant of an open zone that stands and has not been
    // swamped by this run in this level yet.
    std::optional<Goal> NearestSwampTarget(const Tidewren::LevelEntity& level, const glm::vec3& player) const;
    void ForgetBurstTargets(const Tidewren::LevelEntity& level);
    glm::vec2 Follow(const Tidewren::LevelEntity& level, const Goal& goal, const glm::vec3& player);
    void RebuildGrid(const Tidewren::LevelEntity& level, const glm::vec3& player, const Goal& goal);
    void MarkProgress();
    void Watch(const std::string& what);

    GameSession& _session;
    Engine::ILog& _log;
    const Tidewren::LevelEntity* _level = nullptr;
    std::string _goalKey;
    std::size_t _openZones = 0;
    std::unique_ptr<WalkGrid> _grid;
    std::vector<glm::vec3> _path;
    std::size_t _waypoint = 0;
    float _bestDistance = 0.0f;
    std::int64_t _coins = 0;
    std::int64_t _gained = 0;
    // Heaps and plants swamped in this level, by InstanceID.
    std::set<std::uint64_t> _swamped;
    Engine::Ticks _lastProgress = 0;
    std::optional<std::string> _failure;
};

}  // namespace Heapfield

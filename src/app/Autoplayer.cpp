#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "app/GameSession.h"
#include "engine/input/InputRoutes.h"
#include "engine/scene/SceneObject.h"
#include "game/GameEntity.h"

namespace Heapfield {
namespace {

constexpr float CellSize = 0.5f;
// How near a waypoint counts as reached.
constexpr float WaypointReach = 0.3f;
constexpr float WalkerRadius = 0.4f;
// The stick only points: the player walks its whole step every frame. A
// point within this share of one frame's step counts as reached, whatever
// the reach asked for: aimed at from further, the walker would step over it
// and back again for ever (at 8 fps a step is 0.8 m, more than twice the
// reach of a waypoint).
constexpr float StepSlack = 0.6f;

}  // namespace

Autoplayer::Autoplayer(GameSession& session, Engine::ILog& log, bool watchAds)
    : _session(session), _watchAds(watchAds), _log(log) {
    _session.Routes().SetStickOverride(glm::vec2(0.0f));
}

Autoplayer::~Autoplayer() { _session.Routes().SetStickOverride(std::nullopt); }

void Autoplayer::MarkProgress() { _lastProgress = _session.Loop().Time().Time; }

void Autoplayer::Watch(const std::string& what) {
    if (_failure) return;
    const double stalled = Engine::TicksToSeconds(_session.Loop().Time().Time - _lastProgress);
    if (stalled < StallSeconds) return;
    _failure = "autoplay made no progress for " + std::to_string(static_cast<int>(StallSeconds)) + " s (" + what + ")";
    _log.Error(*_failure);
}

// Coins paid or earned, anything handed over (held less) and crystals
// picked up move the game on; more of anything else is gathering.
void Autoplayer::WatchPurse(const Tidewren::GameEntity& game, bool& movedOn, bool& gathered) {
    movedOn = false;
    gathered = false;
    for (const auto& [type, amount] : game.ResourcesAmount().Items()) {
        const auto key = static_cast<std::int32_t>(type);
        const auto last = _purse.find(key);
        const std::int32_t before = last != _purse.end() ? last->second : amount;
        if (amount < before || (amount > before && (type == Tidewren::ResourceType::Coin ||
                                                    type == Tidewren::ResourceType::Crystal))) {
            movedOn = true;
        } else if (amount > before) {
            gathered = true;
        }
        _purse[key] = amount;
    }
}

void Autoplayer::Steer() {
    Engine::InputRoutes& routes = _session.Routes();
    routes.SetStickOverride(glm::vec2(0.0f));
    const Tidewren::GameEntity* game = _session.Game();
    const Tidewren::LevelEntity* level = game ? game->CurrentLevel() : nullptr;
    if (level != _level) {
        _level = level;
        _goalKey.clear();
        MarkProgress();
    }
    if (level == nullptr || !level->IsBuilt()) {
        if (level == nullptr || level->LevelStateValue() != Tidewren::LevelState::LevelCompleted) MarkProgress();
        return;
    }
    bool movedOn = false;
    bool gathered = false;
    WatchPurse(*game, movedOn, gathered);
    if (movedOn) MarkProgress();
    std::size_t open = 0;
    for (const Tidewren::ZoneEntity* zone : level->Zones()) open += zone->IsLocked() ? 0 : 1;
    if (open != _openZones) {
        _openZones = open;
        _goalKey.clear();
        MarkProgress();
    }
    // A chest it walked into pauses the level: it takes the coins without a
    // video, so a run never waits on one. Carts and cages only offer.
    if (level->LevelStateValue() == Tidewren::LevelState::LevelPaused) {
        const Tidewren::ChestPopupEntity* popup = level->ChestPopup();
        if (popup != nullptr && popup->View() != nullptr && popup->View()->IsShown()) AnswerChest(routes, *popup);
        Watch(_watchAds ? "watching a chest's video" : "refusing a chest's video");
        return;
    }
    _chestOfferedAt = 0;
    if (level->LevelStateValue() == Tidewren::LevelState::LevelCompleted) {
        routes.ClickButton(_session.Ui(), NextLevelButton);
        Watch("waiting for the next level");
        return;
    }
    const Engine::SceneObject* player = level->PlayerTransform().Value().Get();
    if (player == nullptr) {
        Watch("the level has no player");
        return;
    }
    const std::optional<Tidewren::Goal> goal = _goals.Choose(*level, game->ResourcesAmount(), player->Position());
    if (gathered && goal && goal->Gathers) MarkProgress();
    if (!goal) {
        Watch("nothing to do");
        return;
    }
    routes.SetStickOverride(Follow(*level, *goal, player->Position()));
    Watch("on the way to " + Tidewren::DescribeGoal(*goal));
}

// Without ads it takes the base coins at once. With them it asks for the
// video (a tap while one loads does nothing) and waits for it to close the
// popup; an offer open for too long is refused.
void Autoplayer::AnswerChest(Engine::InputRoutes& routes, const Tidewren::ChestPopupEntity& popup) {
    const Engine::Ticks now = _session.Loop().Time().Time;
    if (_chestOfferedAt == 0) _chestOfferedAt = now;
    const bool patient = Engine::TicksToSeconds(now - _chestOfferedAt) < ChestAdPatienceSeconds;
    if (_watchAds && patient) {
        if (popup.PM() != nullptr) routes.ClickButton(_session.Ui(), ShowChestAdButton);
        MarkProgress();
        return;
    }
    routes.ClickButton(_session.Ui(), RefuseChestButton);
}

void Autoplayer::PlanPath(const Tidewren::LevelEntity& level, const glm::vec3& player, const Tidewren::Goal& goal) {
    glm::vec2 min(std::min(player.x, goal.Where.x), std::min(player.z, goal.Where.z));
    glm::vec2 max(std::max(player.x, goal.Where.x), std::max(player.z, goal.Where.z));
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        const glm::vec3& at = zone->Config().Position;
        min = glm::min(min, glm::vec2(at.x, at.z) - glm::vec2(10.0f));
        max = glm::max(max, glm::vec2(at.x, at.z) + glm::vec2(10.0f));
    }
    const Engine::SceneObject* walker = level.PlayerTransform().Value().Get();
    min -= glm::vec2(4.0f);
    max += glm::vec2(4.0f);
    const WalkGrid& grid = _grids.Grid(_session.Physics(), min, max, CellSize, WalkerRadius, walker);
    _path = grid.FindPath(player, goal.Where);
    _waypoint = 0;
    _bestDistance = std::numeric_limits<float>::max();
    if (_path.empty()) _log.Warning("autoplay: no way found to " + Tidewren::DescribeGoal(goal));
}

float Autoplayer::FrameStep(const Tidewren::LevelEntity& level) const {
    return level.GetCtx().PlayerData.Player.MovementSpeed * static_cast<float>(_session.Loop().Time().DeltaSeconds());
}

// The stick's direction towards the next waypoint; zero once at the goal.
glm::vec2 Autoplayer::Follow(const Tidewren::LevelEntity& level, const Tidewren::Goal& goal, const glm::vec3& player) {
    // A goal of the same name may stand elsewhere (the next crystal).
    const std::string key = Tidewren::DescribeGoal(goal) + "@" + std::to_string(std::lround(goal.Where.x * 10.0f)) +
                            "," + std::to_string(std::lround(goal.Where.z * 10.0f)) + "@" + std::to_string(_openZones);
    if (key != _goalKey) {
        _goalKey = key;
        PlanPath(level, player, goal);
    }
    if (_path.empty()) return glm::vec2(0.0f);
    const glm::vec3 last = _path.back();
    const float remaining = glm::length(glm::vec2(last.x - player.x, last.z - player.z));
    // A new path only sets the mark: a goal that keeps changing is no progress.
    if (_bestDistance == std::numeric_limits<float>::max()) {
        _bestDistance = remaining;
    } else if (remaining + 0.25f < _bestDistance) {
        _bestDistance = remaining;
        MarkProgress();
    }
    const float slack = StepSlack * FrameStep(level);
    if (goal.StandThere && remaining < std::max(goal.Reach, slack)) return glm::vec2(0.0f);
    while (_waypoint + 1 < _path.size() &&
           glm::length(glm::vec2(_path[_waypoint].x - player.x, _path[_waypoint].z - player.z)) <
               std::max(WaypointReach, slack)) {
        ++_waypoint;
    }
    // Beyond the last cell the goal itself (a ship's deck, a receiver behind
    // a fence) pulls, so that the walk ends in its trigger.
    const glm::vec3 target = _waypoint + 1 == _path.size() && !goal.StandThere ? goal.Where : _path[_waypoint];
    const glm::vec2 toward(target.x - player.x, target.z - player.z);
    const float length = glm::length(toward);
    return length < 0.01f ? glm::vec2(0.0f) : toward / length;
}

}  // namespace Heapfield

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
// How near a waypoint counts as reached, and how near the goal is there.
constexpr float WaypointReach = 0.3f;
constexpr float WalkerRadius = 0.4f;

// Heaps and plants are swamped from beside them, well inside the close reach.
constexpr float SwampStandReach = 1.2f;

std::int64_t Coins(const Tidewren::GameEntity& game) {
    return game.ResourcesAmount().Get(Tidewren::ResourceType::Coin).value_or(0);
}

// Everything held but coins: it grows with each piece swamped.
std::int64_t Gained(const Tidewren::GameEntity& game) {
    std::int64_t total = 0;
    for (const auto& [type, amount] : game.ResourcesAmount().Items()) {
        if (type != Tidewren::ResourceType::Coin) total += amount;
    }
    return total;
}

template <class Target>
bool Stands(const Target& target) {
    return target.View() != nullptr && target.CanBeSwamped() && !target.View()->Swamped();
}

}  // namespace

Autoplayer::Autoplayer(GameSession& session, Engine::ILog& log) : _session(session), _log(log) {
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

void Autoplayer::Steer() {
    Engine::InputRoutes& routes = _session.Routes();
    routes.SetStickOverride(glm::vec2(0.0f));
    const Tidewren::GameEntity* game = _session.Game();
    const Tidewren::LevelEntity* level = game ? game->CurrentLevel() : nullptr;
    if (level != _level) {
        _level = level;
        _goalKey.clear();
        _swamped.clear();
        MarkProgress();
    }
    if (level == nullptr || !level->IsBuilt()) {
        if (level == nullptr || level->LevelStateValue() != Tidewren::LevelState::LevelCompleted) MarkProgress();
        return;
    }
    if (Coins(*game) < _coins) MarkProgress();
    _coins = Coins(*game);
    const bool gained = Gained(*game) > _gained;
    _gained = Gained(*game);
    ForgetBurstTargets(*level);
    std::size_t open = 0;
    for (const Tidewren::ZoneEntity* zone : level->Zones()) open += zone->IsLocked() ? 0 : 1;
    if (open != _openZones) {
        _openZones = open;
        _goalKey.clear();
        MarkProgress();
    }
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
    const std::optional<Goal> goal = ChooseGoal(*level, player->Position());
    if (gained && goal && goal->Gathers) MarkProgress();
    if (!goal) {
        Watch("nothing to pay and no ship");
        return;
    }
    routes.SetStickOverride(Follow(*level, *goal, player->Position()));
    Watch("on the way to " + goal->What);
}

std::optional<Autoplayer::Goal> Autoplayer::ChooseGoal(const Tidewren::LevelEntity& level,
                                                       const glm::vec3& player) const {
    if (const Tidewren::ShipEntity* ship = level.Ship(); ship && ship->View() && ship->View()->IsShown()) {
        return Goal{"the ship", ship->View()->Object().Position(), false};
    }
    if (std::optional<Goal> target = NearestSwampTarget(level, player)) return target;
    if (Coins(*_session.Game()) <= 0) return std::nullopt;
    std::optional<Goal> nearest;
    float best = std::numeric_limits<float>::max();
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (!zone->IsPayable() || zone->View() == nullptr) continue;
        const glm::vec3 receiver = zone->View()->GetReceiverPosition();
        const float distance = glm::length(receiver - player);
        if (distance < best) {
            best = distance;
            nearest = Goal{"zone " + std::to_string(zone->Config().InstanceID), receiver, true};
        }
    }
    return nearest;
}

// A target that has burst is done with, whether this run swamped it or not.
void Autoplayer::ForgetBurstTargets(const Tidewren::LevelEntity& level) {
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const Tidewren::HeapEntity* heap : zone->Heaps()) {
            if (heap->View() != nullptr && !Stands(*heap)) _swamped.insert(heap->Config().InstanceID);
        }
        for (const Tidewren::PlantEntity* plant : zone->Plants()) {
            if (plant->View() != nullptr && !Stands(*plant)) _swamped.insert(plant->Config().InstanceID);
        }
    }
}

std::optional<Autoplayer::Goal> Autoplayer::NearestSwampTarget(const Tidewren::LevelEntity& level,
                                                               const glm::vec3& player) const {
    std::optional<Goal> nearest;
    float best = std::numeric_limits<float>::max();
    const auto consider = [&](const auto& target, std::uint64_t id, const char* kind) {
        if (!Stands(target) || _swamped.contains(id)) return;
        const glm::vec3 where = target.View()->Object().Position();
        const float distance = glm::length(where - player);
        if (distance >= best) return;
        best = distance;
        nearest = Goal{std::string(kind) + " " + std::to_string(id), where, true, SwampStandReach, true};
    };
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const Tidewren::HeapEntity* heap : zone->Heaps()) consider(*heap, heap->Config().InstanceID, "heap");
        for (const Tidewren::PlantEntity* plant : zone->Plants()) consider(*plant, plant->Config().InstanceID, "plant");
    }
    return nearest;
}

void Autoplayer::RebuildGrid(const Tidewren::LevelEntity& level, const glm::vec3& player, const Goal& goal) {
    glm::vec2 min(std::min(player.x, goal.Where.x), std::min(player.z, goal.Where.z));
    glm::vec2 max(std::max(player.x, goal.Where.x), std::max(player.z, goal.Where.z));
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        const glm::vec3& at = zone->Config().Position;
        min = glm::min(min, glm::vec2(at.x, at.z) - glm::vec2(10.0f));
        max = glm::max(max, glm::vec2(at.x, at.z) + glm::vec2(10.0f));
    }
    _grid = std::make_unique<WalkGrid>(min - glm::vec2(4.0f), max + glm::vec2(4.0f), CellSize);
    _grid->Build(_session.Physics(), WalkerRadius, level.PlayerTransform().Value().Get());
    _path = _grid->FindPath(player, goal.Where);
    _waypoint = 0;
    _bestDistance = std::numeric_limits<float>::max();
    if (_path.empty()) _log.Warning("autoplay: no way found to " + goal.What);
}

// The stick's direction towards the next waypoint; zero once at the goal.
glm::vec2 Autoplayer::Follow(const Tidewren::LevelEntity& level, const Goal& goal, const glm::vec3& player) {
    const std::string key = goal.What + "@" + std::to_string(_openZones);
    if (key != _goalKey) {
        _goalKey = key;
        RebuildGrid(level, player, goal);
    }
    if (_path.empty()) return glm::vec2(0.0f);
    const glm::vec3 last = _path.back();
    const float remaining = glm::length(glm::vec2(last.x - player.x, last.z - player.z));
    if (remaining + 0.25f < _bestDistance) {
        _bestDistance = remaining;
        MarkProgress();
    }
    if (goal.StandThere && remaining < goal.Reach) return glm::vec2(0.0f);
    while (_waypoint + 1 < _path.size() &&
           glm::length(glm::vec2(_path[_waypoint].x - player.x, _path[_waypoint].z - player.z)) < WaypointReach) {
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

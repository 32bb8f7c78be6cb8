/*
 * Picks one goal for the player by trying a fixed series of searches and returning the first
 * result. The searches offer their candidates to a Nearest, which keeps the closest one and
 * favours the goal chosen last. Choose stores each result in _last, so a choice leans on the one
 * before it. Apart from _last, only the buffers _crystals and _needed outlive a call, and they are
 * kept for reuse, not for their contents. ListNeeded has to run before the search that reads
 * _needed.
 */
#include "game/guidance/GoalChoice.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/LevelEntity.h"

namespace Tidewren {
namespace {

// Heaps and plants are swamped from beside them, well inside the close
// reach.
constexpr float SwampStandReach = 1.2f;
constexpr float FarmStandReach = 0.6f;

// A type with no entry in the dictionary counts as none held.
std::int32_t Held(const GoalChoice::Amounts& held, ResourceType type) { return held.Get(type).value_or(0); }

// Where to stand to be in an object's trigger: the middle of the trigger
// on its root (a stall's is in front of it), else the object itself.
glm::vec3 TriggerMiddle(const Engine::SceneObject& object) {
    const auto* trigger = object.GetComponent<Engine::Collider>();
    if (trigger == nullptr || !trigger->Desc().IsTrigger) return object.Position();
    glm::vec3 middle = object.TransformPoint(trigger->Desc().Center);
    // Nearest measures distance in three dimensions, so the height of the trigger's centre would
    // otherwise count as way to walk.
    middle.y = 0.0f;
    return middle;
}

template <class Target>
bool Stands(const Target& target) {
    // The view is tested first because the last test reads through it. Callers rely on this too:
    // once it has passed they take the position from View() without another check.
    return target.View() != nullptr && target.CanBeSwamped() && !target.View()->Swamped();
}

bool IsNeeded(const std::vector<ResourceType>& needed, ResourceType type) {
    // An empty list accepts every type, which is how _anything opens the fallback search to all
    // standing targets.
    return needed.empty() || std::find(needed.begin(), needed.end(), type) != needed.end();
}

// A goal chosen before keeps its place against others this much nearer, so
// that two goals at about the same distance do not pull the stick to and
// fro as the player moves between them.
constexpr float StickToTheGoal = 3.0f;

// Keeps the nearest of the candidates offered, the goal chosen last counted
// nearer than it is.
class Nearest {
public:
    Nearest(const glm::vec3& player, const std::optional<Goal>& last) : _player(player), _last(last) {}
    void Offer(const Goal& goal) {
        float distance = glm::length(goal.Where - _player);
        // The place is compared as well because crystals all carry id 0, and traders of one zone
        // share that zone's id. Without it, each of them would get the bonus meant for one.
        if (_last && goal.SameTarget(*_last) && glm::length(goal.Where - _last->Where) < 0.01f) {
            // A last goal 10 away counts as 7, so a rival at 8 loses and one at 6 wins. Close to
            // the goal the value drops below zero, which the comparison below handles like any
            // other.
            distance -= StickToTheGoal;
        }
        // On a tie the goal offered first stays, so the order of the level's lists decides.
        if (distance >= _best) return;
        _best = distance;
        _goal = goal;
    }
    const std::optional<Goal>& Found() const { return _goal; }

private:
    glm::vec3 _player;
    // Held by reference, so the last goal must stay unchanged while a search runs. It does: Choose
    // assigns _last only after Next has returned.
    const std::optional<Goal>& _last;
    float _best = std::numeric_limits<float>::max();
    std::optional<Goal> _goal;
};

// Builds the goals to stop at. The ship and crystal goals are built without it and leave
// StandThere false, since the player walks on into them.
Goal StandAt(GoalKind kind, std::uint64_t id, const glm::vec3& where, ResourceType bring, float reach = 0.4f,
            bool gathers = false) {
    return Goal{.Kind = kind,
                .Id = id,
                .Where = where,
                .Bring = bring,
                .StandThere = true,
                .Reach = reach,
                .Gathers = gathers};
}

}  // namespace

std::string DescribeGoal(const Goal& goal) {
    const std::string id = std::to_string(goal.Id);
    switch (goal.Kind) {
        case GoalKind::Ship: return "the ship";
        case GoalKind::Crystal: return "a crystal";
        case GoalKind::Trader: return "the trader of zone " + id;
        case GoalKind::Zone: return "zone " + id;
        case GoalKind::FarmBlocks: return "farm " + id + " (blocks)";
        case GoalKind::FarmAnimals: return "farm " + id + " (animals)";
        case GoalKind::FarmFood: return "farm " + id + " (food)";
        case GoalKind::Heap: return "heap " + id;
        case GoalKind::Plant: return "plant " + id;
    }
    // Reached only by a value outside the enumerators, as each named kind returns above.
    return "goal " + id;
}

std::optional<Goal> GoalChoice::Choose(const LevelEntity& level, const Amounts& held, const glm::vec3& player) {
    // An empty result is stored too, so after a call without a goal the next choice has no
    // favourite.
    _last = Next(level, held, player);
    return _last;
}

// The bonus for the last goal works only inside one search, never between them: a collectable
// crystal far away still takes over from a farm close by.
std::optional<Goal> GoalChoice::Next(const LevelEntity& level, const Amounts& held, const glm::vec3& player) {
    if (const ShipEntity* ship = level.Ship(); ship && ship->View() && ship->View()->IsShown()) {
        return Goal{.Kind = GoalKind::Ship, .Where = ship->View()->Object().Position()};
    }
    if (auto crystal = NearestCrystal(level, player)) return crystal;
    // Holding something is not enough to settle the choice. With crystals in hand but no trader to
    // reach in an open zone, it falls through to the coins and the steps after them.
    if (Held(held, ResourceType::Crystal) > 0) {
        if (auto trader = NearestTrader(level, player)) return trader;
    }
    if (Held(held, ResourceType::Coin) > 0) {
        if (auto zone = NearestPayableZone(level, player)) return zone;
    }
    if (auto farm = FarmToSupply(level, held, player)) return farm;
    // The list depends on the blocks held and on what the farms lack at this moment, so it is
    // rebuilt right before the search that reads it.
    ListNeeded(level, held);
    if (auto target = NearestSwampTarget(level, player, _needed)) return target;
    return NearestSwampTarget(level, player, _anything);
}

std::optional<Goal> GoalChoice::NearestCrystal(const LevelEntity& level, const glm::vec3& player) {
    if (level.Crystals() == nullptr) return std::nullopt;
    level.Crystals()->ListCollectable(_crystals);
    // Walked into, not stood at: the pick-up is the progress.
    Nearest nearest(player, _last);
    for (const glm::vec3& crystal : _crystals) {
        nearest.Offer(Goal{.Kind = GoalKind::Crystal, .Where = glm::vec3(crystal.x, 0.0f, crystal.z)});
    }
    return nearest.Found();
}

std::optional<Goal> GoalChoice::NearestTrader(const LevelEntity& level, const glm::vec3& player) const {
    Nearest nearest(player, _last);
    for (const ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const TraderEntity* trader : zone->Traders()) {
            if (trader->View() == nullptr) continue;
            nearest.Offer(StandAt(GoalKind::Trader, zone->Config().InstanceID, TriggerMiddle(trader->View()->Object()),
                                  ResourceType::Crystal));
        }
    }
    return nearest.Found();
}

std::optional<Goal> GoalChoice::NearestPayableZone(const LevelEntity& level, const glm::vec3& player) const {
    Nearest nearest(player, _last);
    for (const ZoneEntity* zone : level.Zones()) {
        // The place to pay comes from the view, so a payable zone without one cannot be a goal
        // yet.
        if (!zone->IsPayable() || zone->View() == nullptr) continue;
        nearest.Offer(StandAt(GoalKind::Zone, zone->Config().InstanceID, zone->View()->GetReceiverPosition(),
                              ResourceType::Coin));
    }
    return nearest.Found();
}

// A foundation takes blocks anywhere on its pad; animals and food are taken
// in the receiving area only.
std::optional<Goal> GoalChoice::FarmToSupply(const LevelEntity& level, const Amounts& held,
                                             const glm::vec3& player) const {
    Nearest nearest(player, _last);
    for (const ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const FarmEntity* farm : zone->Farms()) {
            const FarmView* view = farm->View();
            if (view == nullptr) continue;
            const auto& config = farm->Config();
            // An unbuilt farm is offered for blocks or not at all; the continue below keeps held
            // animals and food from sending the player to a foundation.
            if (!farm->IsBuilt()) {
                if (Held(held, ResourceType::Block) > 0) {
                    nearest.Offer(StandAt(GoalKind::FarmBlocks, config.InstanceID, view->GetReceiverPosition(),
                                          ResourceType::Block, FarmStandReach));
                }
                continue;
            }
            // A farm gives at most one goal, and animals go before food when both are held. The
            // two are different kinds, so when the animals run out the same farm comes back as a
            // new goal, without the bonus for the last one.
            const bool animals = Held(held, config.AnimalType) > 0;
            const bool food = farm->HasAnimals() && Held(held, config.FoodType) > 0;
            if (animals || food) {
                nearest.Offer(StandAt(animals ? GoalKind::FarmAnimals : GoalKind::FarmFood, config.InstanceID,
                                      view->GetResourceReceivingZoneCenterGlobalPosition(),
                                      animals ? config.AnimalType : config.FoodType, FarmStandReach));
            }
        }
    }
    return nearest.Found();
}

// Blocks while a foundation still lacks more than are held, and every open
// farm's animal and food.
void GoalChoice::ListNeeded(const LevelEntity& level, const Amounts& held) {
    _needed.clear();
    std::int32_t blocks = 0;
    for (const ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const FarmEntity* farm : zone->Farms()) {
            // Summed over all foundations in open zones because they draw on the same held blocks.
            // If two lack 6 and 4, holding 8 still leaves blocks needed, while holding 10 does
            // not.
            if (!farm->IsBuilt()) blocks += farm->BlocksToBuildLeft();
            // The animal is listed even before the farm is built, so it can be gathered ahead, but
            // the food only afterwards. Farms of one kind add the same type twice, which does no
            // harm to a list that is only searched for a match.
            _needed.push_back(farm->Config().AnimalType);
            if (farm->IsBuilt()) _needed.push_back(farm->Config().FoodType);
        }
    }
    if (blocks > Held(held, ResourceType::Block)) _needed.push_back(ResourceType::Block);
    // Nothing asked for would make any target welcome: ask for what cannot
    // be had instead, so that only the fallback gathers.
    if (_needed.empty()) _needed.push_back(ResourceType::None);
}

std::optional<Goal> GoalChoice::NearestSwampTarget(const LevelEntity& level, const glm::vec3& player,
                                                   const std::vector<ResourceType>& needed) const {
    // Heaps and plants compete in one Nearest: a plant 4 away beats a heap 5 away, unless that
    // heap was the last goal and so counts as 2.
    Nearest nearest(player, _last);
    for (const ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const HeapEntity* heap : zone->Heaps()) {
            const ResourceType animal = heap->Config().AnimalType;
            // A heap qualifies through its blocks or through its animal. The test against None
            // matters when ListNeeded has put None in the list as a placeholder: a heap without an
            // animal would otherwise match it.
            if (!Stands(*heap) || !(IsNeeded(needed, ResourceType::Block) ||
                                    (animal != ResourceType::None && IsNeeded(needed, animal)))) {
                continue;
            }
            nearest.Offer(StandAt(GoalKind::Heap, heap->Config().InstanceID, heap->View()->Object().Position(),
                                  ResourceType::None, SwampStandReach, true));
        }
        for (const PlantEntity* plant : zone->Plants()) {
            if (!Stands(*plant) || !IsNeeded(needed, plant->Config().FoodType)) continue;
            nearest.Offer(StandAt(GoalKind::Plant, plant->Config().InstanceID, plant->View()->Object().Position(),
                                  ResourceType::None, SwampStandReach, true));
        }
    }
    return nearest.Found();
}

}  // namespace Tidewren

#include "app/AutoplayGoals.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/LevelEntity.h"

namespace Heapfield {
namespace {

using Tidewren::ResourceType;

// Heaps and plants are swamped from beside them, well inside the close
// reach.
constexpr float SwampStandReach = 1.2f;
constexpr float FarmStandReach = 0.6f;

std::int32_t Held(const AutoplayGoals::Amounts& held, ResourceType type) {
    return held.Get(type).value_or(0);
}

// Where to stand to be in an object's trigger: the middle of the trigger
// on its root (a stall's is in front of it), else the object itself.
glm::vec3 TriggerMiddle(const Engine::SceneObject& object) {
    const auto* trigger = object.GetComponent<Engine::Collider>();
    if (trigger == nullptr || !trigger->Desc().IsTrigger) return object.Position();
    glm::vec3 middle = object.TransformPoint(trigger->Desc().Center);
    middle.y = 0.0f;
    return middle;
}

template <class Target>
bool Stands(const Target& target) {
    return target.View() != nullptr && target.CanBeSwamped() && !target.View()->Swamped();
}

bool IsNeeded(const std::vector<ResourceType>& needed, ResourceType type) {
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
    Nearest(const glm::vec3& player, const std::optional<AutoplayGoal>& last) : _player(player), _last(last) {}
    void Offer(AutoplayGoal goal) {
        float distance = glm::length(goal.Where - _player);
        if (_last && goal.What == _last->What && glm::length(goal.Where - _last->Where) < 0.01f) {
            distance -= StickToTheGoal;
        }
        if (distance >= _best) return;
        _best = distance;
        _goal = std::move(goal);
    }
    std::optional<AutoplayGoal> Goal() { return std::move(_goal); }

private:
    glm::vec3 _player;
    const std::optional<AutoplayGoal>& _last;
    float _best = std::numeric_limits<float>::max();
    std::optional<AutoplayGoal> _goal;
};

}  // namespace

std::optional<AutoplayGoal> AutoplayGoals::Choose(const Tidewren::LevelEntity& level, const Amounts& held,
                                                  const glm::vec3& player) {
    _last = Next(level, held, player);
    return _last;
}

std::optional<AutoplayGoal> AutoplayGoals::Next(const Tidewren::LevelEntity& level, const Amounts& held,
                                                const glm::vec3& player) {
    if (const Tidewren::ShipEntity* ship = level.Ship(); ship && ship->View() && ship->View()->IsShown()) {
        return AutoplayGoal{"the ship", ship->View()->Object().Position()};
    }
    if (auto crystal = NearestCrystal(level, player)) return crystal;
    if (Held(held, ResourceType::Crystal) > 0) {
        if (auto trader = NearestTrader(level, player)) return trader;
    }
    if (Held(held, ResourceType::Coin) > 0) {
        if (auto zone = NearestPayableZone(level, player)) return zone;
    }
    if (auto farm = FarmToSupply(level, held, player)) return farm;
    if (auto target = NearestSwampTarget(level, player, Needed(level, held))) return target;
    return NearestSwampTarget(level, player, {});
}

std::optional<AutoplayGoal> AutoplayGoals::NearestCrystal(const Tidewren::LevelEntity& level,
                                                          const glm::vec3& player) {
    if (level.Crystals() == nullptr) return std::nullopt;
    level.Crystals()->ListCollectable(_crystals);
    // Walked into, not stood at: the pick-up is the progress.
    Nearest nearest(player, _last);
    for (const glm::vec3& crystal : _crystals) nearest.Offer({"a crystal", glm::vec3(crystal.x, 0.0f, crystal.z)});
    return nearest.Goal();
}

std::optional<AutoplayGoal> AutoplayGoals::NearestTrader(const Tidewren::LevelEntity& level,
                                                         const glm::vec3& player) const {
    Nearest nearest(player, _last);
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const Tidewren::TraderEntity* trader : zone->Traders()) {
            if (trader->View() == nullptr) continue;
            nearest.Offer({"the trader of zone " + std::to_string(zone->Config().InstanceID),
                           TriggerMiddle(trader->View()->Object()), true});
        }
    }
    return nearest.Goal();
}

std::optional<AutoplayGoal> AutoplayGoals::NearestPayableZone(const Tidewren::LevelEntity& level,
                                                              const glm::vec3& player) const {
    Nearest nearest(player, _last);
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (!zone->IsPayable() || zone->View() == nullptr) continue;
        nearest.Offer({"zone " + std::to_string(zone->Config().InstanceID), zone->View()->GetReceiverPosition(), true});
    }
    return nearest.Goal();
}

// A foundation takes blocks anywhere on its pad; animals and food are taken
// in the receiving area only.
std::optional<AutoplayGoal> AutoplayGoals::FarmToSupply(const Tidewren::LevelEntity& level, const Amounts& held,
                                                        const glm::vec3& player) const {
    Nearest nearest(player, _last);
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const Tidewren::FarmEntity* farm : zone->Farms()) {
            const Tidewren::FarmView* view = farm->View();
            if (view == nullptr) continue;
            const auto& config = farm->Config();
            const std::string name = "farm " + std::to_string(config.InstanceID);
            if (!farm->IsBuilt()) {
                if (Held(held, ResourceType::Block) > 0) {
                    nearest.Offer({name + " (blocks)", view->GetReceiverPosition(), true, FarmStandReach});
                }
                continue;
            }
            const bool animals = Held(held, config.AnimalType) > 0;
            const bool food = farm->HasAnimals() && Held(held, config.FoodType) > 0;
            if (animals || food) {
                nearest.Offer({name + (animals ? " (animals)" : " (food)"),
                               view->GetResourceReceivingZoneCenterGlobalPosition(), true, FarmStandReach});
            }
        }
    }
    return nearest.Goal();
}

// Blocks while a foundation still lacks more than are held, and every open
// farm's animal and food.
std::vector<ResourceType> AutoplayGoals::Needed(const Tidewren::LevelEntity& level, const Amounts& held) const {
    std::vector<ResourceType> needed;
    std::int32_t blocks = 0;
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const Tidewren::FarmEntity* farm : zone->Farms()) {
            if (!farm->IsBuilt()) blocks += farm->BlocksToBuildLeft();
            needed.push_back(farm->Config().AnimalType);
            if (farm->IsBuilt()) needed.push_back(farm->Config().FoodType);
        }
    }
    if (blocks > Held(held, ResourceType::Block)) needed.push_back(ResourceType::Block);
    // Nothing asked for would make any target welcome: ask for what cannot
    // be had instead, so that only the fallback gathers.
    if (needed.empty()) needed.push_back(ResourceType::None);
    return needed;
}

std::optional<AutoplayGoal> AutoplayGoals::NearestSwampTarget(const Tidewren::LevelEntity& level,
                                                              const glm::vec3& player,
                                                              const std::vector<ResourceType>& needed) const {
    Nearest nearest(player, _last);
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (zone->IsLocked()) continue;
        for (const Tidewren::HeapEntity* heap : zone->Heaps()) {
            const ResourceType animal = heap->Config().AnimalType;
            if (!Stands(*heap) || !(IsNeeded(needed, ResourceType::Block) ||
                                    (animal != ResourceType::None && IsNeeded(needed, animal)))) {
                continue;
            }
            nearest.Offer({"heap " + std::to_string(heap->Config().InstanceID), heap->View()->Object().Position(),
                           true, SwampStandReach, true});
        }
        for (const Tidewren::PlantEntity* plant : zone->Plants()) {
            if (!Stands(*plant) || !IsNeeded(needed, plant->Config().FoodType)) continue;
            nearest.Offer({"plant " + std::to_string(plant->Config().InstanceID), plant->View()->Object().Position(),
                           true, SwampStandReach, true});
        }
    }
    return nearest.Goal();
}

}  // namespace Heapfield

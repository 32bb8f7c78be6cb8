#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ResourceType.h"
#include "engine/reactive/ReactiveDictionary.h"

namespace Tidewren {

class LevelEntity;

// What a goal is: where the player goes next and why.
enum class GoalKind {
    Ship,
    Crystal,
    Trader,
    Zone,
    FarmBlocks,
    FarmAnimals,
    FarmFood,
    Heap,
    Plant,
};

// Where to go next and what to do there.
struct Goal {
    GoalKind Kind = GoalKind::Ship;
    // The InstanceID of the zone, farm, heap or plant; of the trader's zone
    // for a trader; 0 for the ship and a crystal.
    std::uint64_t Id = 0;
    glm::vec3 Where{0.0f};
    // What the player brings there: coins to a zone, crystals to a trader,
    // blocks, animals or food to a farm; None elsewhere.
    ResourceType Bring = ResourceType::None;
    // Stand once there (pay, hand over, swamp) rather than walk on into it.
    bool StandThere = false;
    // How near the end of the path counts as there, for a goal to stand at.
    float Reach = 0.4f;
    // Gathering resources there counts as progress (standing idle beside a
    // plant that keeps growing back does not).
    bool Gathers = false;

    // The same thing to do at the same object; two crystals are the same
    // goal by this, told apart only by where they lie.
    bool SameTarget(const Goal& other) const { return Kind == other.Kind && Id == other.Id; }
};

// The goal in words for logs: "zone 110002", "the ship", "heap 300001",
// "farm 200001 (blocks)", "the trader of zone 110001", "a crystal".
std::string DescribeGoal(const Goal& goal);

// The next thing to do in a level, one goal at a time, in this order of need:
//   1. the ship, once it shows;
//   2. a crystal lying on the ground, the nearest;
//   3. the nearest trader, while crystals are held;
//   4. the nearest zone that can be paid, while coins are held;
//   5. a farm of an open zone that can take something held: blocks for a
//      foundation, animals of its kind, then its food once stocked;
//   6. the nearest standing heap or plant of an open zone that gives
//      something a farm still needs (blocks, a farm's animal or food);
//   7. any standing heap or plant, to keep gathering.
// Among goals of one kind the nearest wins, the one chosen last counted a
// few steps nearer than it is: a choice asked every frame keeps its goal
// against others only a little nearer. Nothing to do (say, crystals on
// their way) gives no goal. Once its buffers have grown a choice allocates
// nothing.
class GoalChoice {
public:
    using Amounts = Engine::ReactiveDictionary<ResourceType, std::int32_t>;

    std::optional<Goal> Choose(const LevelEntity& level, const Amounts& held, const glm::vec3& player);

private:
    std::optional<Goal> Next(const LevelEntity& level, const Amounts& held, const glm::vec3& player);
    std::optional<Goal> NearestCrystal(const LevelEntity& level, const glm::vec3& player);
    std::optional<Goal> NearestTrader(const LevelEntity& level, const glm::vec3& player) const;
    std::optional<Goal> NearestPayableZone(const LevelEntity& level, const glm::vec3& player) const;
    std::optional<Goal> FarmToSupply(const LevelEntity& level, const Amounts& held, const glm::vec3& player) const;
    // Needed: only targets giving one of `needed`; empty: any.
    std::optional<Goal> NearestSwampTarget(const LevelEntity& level, const glm::vec3& player,
                                           const std::vector<ResourceType>& needed) const;
    void ListNeeded(const LevelEntity& level, const Amounts& held);

    std::vector<glm::vec3> _crystals;
    std::vector<ResourceType> _needed;
    const std::vector<ResourceType> _anything;
    // The goal chosen last, kept against goals only a little nearer.
    std::optional<Goal> _last;
};

}  // namespace Tidewren

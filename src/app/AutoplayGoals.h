#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reactive/ReactiveDictionary.h"
#include "content/ResourceType.h"

namespace Tidewren {
class LevelEntity;
}

namespace Heapfield {

// Where the autoplayer heads next and what it does there.
struct AutoplayGoal {
    std::string What;  // "zone 110002", "the ship", "heap 300001"
    glm::vec3 Where{0.0f};
    // Stand once there (pay, hand over, swamp) rather than walk on into it.
    bool StandThere = false;
    // How near the end of the path counts as there, for a goal to stand at.
    float Reach = 0.4f;
    // Gathering resources there counts as progress (standing idle beside a
    // plant that keeps growing back does not).
    bool Gathers = false;
};

// The autoplayer's plan: the whole loop of a level, one goal at a time, in
// this order of need:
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
// few steps nearer than it is. Nothing to do (say, crystals on their way)
// gives no goal.
class AutoplayGoals {
public:
    using Amounts = Engine::ReactiveDictionary<Tidewren::ResourceType, std::int32_t>;

    std::optional<AutoplayGoal> Choose(const Tidewren::LevelEntity& level, const Amounts& held,
                                       const glm::vec3& player);

private:
    std::optional<AutoplayGoal> Next(const Tidewren::LevelEntity& level, const Amounts& held,
                                     const glm::vec3& player);
    std::optional<AutoplayGoal> NearestCrystal(const Tidewren::LevelEntity& level, const glm::vec3& player);
    std::optional<AutoplayGoal> NearestTrader(const Tidewren::LevelEntity& level, const glm::vec3& player) const;
    std::optional<AutoplayGoal> NearestPayableZone(const Tidewren::LevelEntity& level, const glm::vec3& player) const;
    std::optional<AutoplayGoal> FarmToSupply(const Tidewren::LevelEntity& level, const Amounts& held,
                                             const glm::vec3& player) const;
    // Needed: only targets giving one of `needed`; empty: any.
    std::optional<AutoplayGoal> NearestSwampTarget(const Tidewren::LevelEntity& level, const glm::vec3& player,
                                                   const std::vector<Tidewren::ResourceType>& needed) const;
    std::vector<Tidewren::ResourceType> Needed(const Tidewren::LevelEntity& level, const Amounts& held) const;

    std::vector<glm::vec3> _crystals;
    // The goal chosen last, kept against goals only a little nearer.
    std::optional<AutoplayGoal> _last;
};

}  // namespace Heapfield

#pragma once

#include <cstdint>
#include <optional>

#include "game/guidance/GoalChoice.h"
#include "save/SettingsFile.h"

namespace Tidewren {

// A kind of step done this often in the install is learned: the pointer no
// longer shows the way to it, and it is counted no further.
inline constexpr std::int32_t LearnedAfterSteps = 2;

// The kind of step the pointer shows the way to for a goal, or none for the
// goals it leaves alone: heaps, plants and crystals stand all around the
// player, in sight, and the nearest of them changes as the player walks, so a
// pointer at them would only flit about.
constexpr std::optional<GuidanceStep> PointedStep(GoalKind kind) {
    switch (kind) {
        case GoalKind::Zone: return GuidanceStep::PayZone;
        case GoalKind::FarmBlocks:
        case GoalKind::FarmAnimals:
        case GoalKind::FarmFood: return GuidanceStep::SupplyFarm;
        case GoalKind::Trader: return GuidanceStep::SellAtTrader;
        case GoalKind::Ship: return GuidanceStep::BoardShip;
        case GoalKind::Crystal:
        case GoalKind::Heap:
        case GoalKind::Plant: break;
    }
    return std::nullopt;
}

inline bool IsLearned(const GuidanceSettings& guidance, GuidanceStep step) {
    return guidance.DoneOf(step) >= LearnedAfterSteps;
}

}  // namespace Tidewren

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/SoakSample.h"

namespace Heapfield {

// What a soak run must show, comparing each level begun from the second
// round of the chain on (level k > ChainLength) with the same level a round
// before (k - ChainLength):
// - The scene objects in play (all but the parked ones) are the same.
// - The registrations are the same while the parked stock is: a stocked
//   crystal keeps its two listeners while it waits, so a round that sets a
//   new peak of crystals in flight adds to both, once.
// - Timers and tweens count work in flight that depends on when the level
//   begins (an ad load, the interstitial's slot, the last pop-up of the
//   level before), so from the third round on each is within InFlightBand
//   of the same level in the second round; a leak leaves the band within a
//   few rounds.
// The parked stock itself only grows to the largest number in flight at
// once, and what it costs shows in memory: the least-squares slope of RSS
// over the levels from FirstSlopeLevel on is at most MaxSlopeMbPerLevel.
// RSS moves by a few MB from one level's start to the next whatever the
// game does (the allocator keeps and gives back pages), so the slope is
// judged only over at least MinSlopeLevels levels.
struct SoakRules {
    // The levels the run was to sample; fewer is a fault (0: any number).
    std::size_t ExpectedLevels;
    std::size_t ChainLength;
    std::size_t InFlightBand;
    std::size_t FirstSlopeLevel;
    std::size_t MinSlopeLevels;
    double MaxSlopeMbPerLevel;
};

struct SoakVerdict {
    // One line per count that did not come back, naming both levels.
    std::vector<std::string> Faults;
    // None with fewer than two levels from FirstSlopeLevel on.
    std::optional<double> SlopeMbPerLevel;
    // Whether it spans MinSlopeLevels levels and so was held to the bound.
    bool SlopeJudged = false;
    bool SlopeTooSteep = false;
    bool Passed() const { return Faults.empty() && !SlopeTooSteep; }
};

// The rules of --soak-report for `levels` levels (--levels) of a chain of
// `chainLength`.
SoakRules SoakRulesFor(std::size_t levels, std::size_t chainLength);

SoakVerdict JudgeSoak(const std::vector<SoakSample>& samples, const SoakRules& rules);

// The least-squares slope of y over x; none for fewer than two points or
// when every x is the same.
std::optional<double> LeastSquaresSlope(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace Heapfield

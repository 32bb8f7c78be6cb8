/*
 * Judges a finished run by two means: counts are compared between samples a whole number of rounds
 * apart, and resident memory is fitted with a line over the level number. Samples are paired by
 * their index, so they must be in level order with none left out. Each mismatch becomes a line of
 * text, while the slope is reported through its own fields.
 */
#include "app/SoakVerdict.h"

#include <algorithm>

#include <fmt/format.h>

namespace Heapfield {
namespace {

// Unsigned, so it relies on the parked objects being among those counted in SceneObjects.
std::size_t InPlay(const SoakSample& sample) { return sample.SceneObjects - sample.Parked; }

// Takes the smaller from the larger, since an unsigned difference would wrap below zero.
std::size_t Distance(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

void AddFault(SoakVerdict& verdict, const char* name, std::size_t now, const SoakSample& at, std::size_t then,
             const SoakSample& before, const char* how) {
    verdict.Faults.push_back(fmt::format("level {} starts with {} {}, level {} ({}) with {}", at.Level, now, name,
                                         before.Level, how, then));
}

}  // namespace

// With these numbers the slope is judged from 49 levels on: levels 10 to 49 are the 40 it needs.
SoakRules SoakRulesFor(std::size_t levels, std::size_t chainLength) {
    return SoakRules{.ExpectedLevels = levels,
                     .ChainLength = chainLength,
                     .InFlightBand = 2,
                     .FirstSlopeLevel = 10,
                     .MinSlopeLevels = 40,
                     .MaxSlopeMbPerLevel = 0.25};
}

// Points beyond the shorter vector are ignored. For x 10, 11, 12 and y 100, 100.5, 101 the means
// are 11 and 100.5, the sums 1 and 2, and the slope 0.5.
std::optional<double> LeastSquaresSlope(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2) return std::nullopt;
    double meanX = 0.0;
    double meanY = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= static_cast<double>(n);
    meanY /= static_cast<double>(n);
    double covariance = 0.0;
    double variance = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        covariance += (x[i] - meanX) * (y[i] - meanY);
        variance += (x[i] - meanX) * (x[i] - meanX);
    }
    if (variance == 0.0) return std::nullopt;
    return covariance / variance;
}

SoakVerdict JudgeSoak(const std::vector<SoakSample>& samples, const SoakRules& rules) {
    SoakVerdict verdict;
    if (samples.size() < rules.ExpectedLevels) {
        verdict.Faults.push_back(
            fmt::format("only {} of {} levels were begun and built", samples.size(), rules.ExpectedLevels));
    }
    const std::size_t chain = rules.ChainLength;
    // A chain of 0 skips the comparisons altogether, which also keeps the modulo below from
    // dividing by zero. With a chain of 5 the first pair is level 6 against level 1.
    for (std::size_t i = chain; chain > 0 && i < samples.size(); ++i) {
        const SoakSample& now = samples[i];
        const SoakSample& before = samples[i - chain];
        const char* roundBefore = "the same level a round before";
        if (InPlay(now) != InPlay(before)) {
            AddFault(verdict, "scene objects in play", InPlay(now), now, InPlay(before), before, roundBefore);
        }
        if (now.Parked == before.Parked && now.Registrations != before.Registrations) {
            AddFault(verdict, "registrations", now.Registrations, now, before.Registrations, before,
                    "the same level a round before, with as many parked");
        }
        if (i < 2 * chain) continue;
        // The baseline stays in the second round instead of moving along, so small gains add up:
        // one timer more each round is 1, 2, then 3 over, and the fifth round breaks a band of 2.
        // With a chain of 5, index 13 (level 14) is held against index 8 (level 9).
        const SoakSample& second = samples[chain + i % chain];
        const char* inSecondRound = "the same level in the second round";
        if (Distance(now.Timers, second.Timers) > rules.InFlightBand) {
            AddFault(verdict, "timers", now.Timers, now, second.Timers, second, inSecondRound);
        }
        if (Distance(now.Tweens, second.Tweens) > rules.InFlightBand) {
            AddFault(verdict, "tweens", now.Tweens, now, second.Tweens, second, inSecondRound);
        }
    }
    std::vector<double> levels;
    std::vector<double> resident;
    for (const SoakSample& sample : samples) {
        if (sample.Level < rules.FirstSlopeLevel) continue;
        levels.push_back(static_cast<double>(sample.Level));
        resident.push_back(sample.ResidentMb);
    }
    verdict.SlopeMbPerLevel = LeastSquaresSlope(levels, resident);
    verdict.SlopeJudged = verdict.SlopeMbPerLevel && levels.size() >= rules.MinSlopeLevels;
    // SlopeJudged implies that the slope has a value, so it must be tested before the dereference.
    // A slope equal to the bound passes.
    verdict.SlopeTooSteep = verdict.SlopeJudged && *verdict.SlopeMbPerLevel > rules.MaxSlopeMbPerLevel;
    return verdict;
}

}  // namespace Heapfield

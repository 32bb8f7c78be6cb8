/*
 * Checks how JudgeSoak turns samples taken at level starts into a list of faults and a memory
 * slope. SteadyRun supplies twelve samples that pass under Rules; the tests spoil some of them and
 * compare the verdict. Levels repeat every three samples, so a count is held against the same
 * level in an earlier round. A verdict passes only without faults and without too steep a slope,
 * and the slope calculation is also tested alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SoakVerdict.h"

namespace {

using Heapfield::SoakSample;

constexpr std::size_t Chain = 3;

// Four rounds of a chain of 3 that start each level alike: the stock fills
// in the first round (parked objects holding two registrations each), and
// memory is flat.
std::vector<SoakSample> SteadyRun() {
    std::vector<SoakSample> samples;
    for (std::size_t i = 0; i < 4 * Chain; ++i) {
        const std::size_t position = i % Chain;
        // The first round has nothing parked; from level 4 on there are 40.
        const std::size_t parked = i < Chain ? 0 : 40;
        // For i = 4 this gives level 5 at position 1: 240 scene objects, 40 of them parked, 62
        // registrations, 5 timers and 31 tweens. Taking off the parked ones leaves 200 in play,
        // the same as level 2.
        samples.push_back(SoakSample{.Level = i + 1,
                                     .LevelIndex = static_cast<std::int32_t>(i),
                                     .SimSeconds = 20.0 * static_cast<double>(i),
                                     .SceneObjects = 100 * (position + 1) + parked,
                                     .Parked = parked,
                                     .Registrations = 50 + 10 * position + parked / 20,
                                     .Timers = 4 + position,
                                     .Tweens = 30 + position,
                                     .ResidentMb = 20.0});
    }
    return samples;
}

Heapfield::SoakRules Rules() {
    // The slope starts at level 4, past the round in which the stock fills. Levels 4 to 12 make
    // nine samples, enough for the minimum of six.
    return {.ExpectedLevels = 4 * Chain,
            .ChainLength = Chain,
            .InFlightBand = 2,
            .FirstSlopeLevel = 4,
            .MinSlopeLevels = 6,
            .MaxSlopeMbPerLevel = 0.1};
}

TEST(SoakVerdictTest, ASteadyRunPasses) {
    const Heapfield::SoakVerdict verdict = Heapfield::JudgeSoak(SteadyRun(), Rules());
    EXPECT_TRUE(verdict.Passed()) << nlohmann::json(verdict.Faults).dump();
    ASSERT_TRUE(verdict.SlopeMbPerLevel);
    EXPECT_DOUBLE_EQ(*verdict.SlopeMbPerLevel, 0.0);
}

TEST(SoakVerdictTest, ACountThatDoesNotComeBackFails) {
    struct Case {
        const char* Name;
        std::function<void(std::vector<SoakSample>&)> Change;
        std::size_t Faults;
        // Looked for inside the first fault, so the message may say more than this.
        const char* First;
    };
    const Case cases[] = {
        {"an object left in play each round",
         [](auto& s) {
             // Adds 1, 2 and 3 objects in rounds two to four. Level 4 then has 141 objects with 40
             // parked, so 101 in play against 100 at level 1, and all nine later levels are at
             // fault.
             for (std::size_t i = Chain; i < s.size(); ++i) s[i].SceneObjects += i / Chain;
         },
         3 * Chain, "level 4 starts with 101 scene objects in play, level 1"},
        {"a stock that grows keeps objects in play the same",
         [](auto& s) {
             // Objects and parked rise together, so the number in play stays put, and the extra
             // registration is accepted because the stock grew with it.
             for (std::size_t i = 2 * Chain; i < s.size(); ++i) {
                 s[i].SceneObjects += 20;
                 s[i].Parked += 20;
                 s[i].Registrations += 1;
             }
         },
         0, ""},
        {"a listener left behind with the same stock",
         [](auto& s) { s[10].Registrations += 1; }, 1, "level 11 starts with 63 registrations, level 8"},
        {"timers in flight within the band", [](auto& s) { s[9].Timers += 2; }, 0, ""},
        {"a timer leaked each round",
         [](auto& s) {
             // Adds 2, 4 and 6 timers by round. Level 7 has 8 against 6 at level 4, still within
             // the band of 2; level 10 has 10, so only the last round's three levels are at fault.
             for (std::size_t i = Chain; i < s.size(); ++i) s[i].Timers += 2 * (i / Chain);
         },
         Chain, "level 10 starts with 10 timers, level 4 (the same level in the second round) with 6"},
        {"a run that ended early", [](auto& s) { s.pop_back(); }, 1, "only 11 of 12 levels were begun and built"},
        {"tweens out of the band", [](auto& s) { s[7].Tweens += 3; }, 1, "level 8 starts with 34 tweens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<SoakSample> samples = SteadyRun();
        c.Change(samples);
        const Heapfield::SoakVerdict verdict = Heapfield::JudgeSoak(samples, Rules());
        // Asserted, because Faults[0] is read below and has to exist.
        ASSERT_EQ(verdict.Faults.size(), c.Faults) << nlohmann::json(verdict.Faults).dump();
        // Memory stays flat in these cases, so the faults alone decide whether the run passes.
        EXPECT_EQ(verdict.Passed(), c.Faults == 0);
        if (c.Faults > 0) {
            EXPECT_NE(verdict.Faults[0].find(c.First), std::string::npos) << verdict.Faults[0];
        }
    }
}

TEST(SoakVerdictTest, MemoryThatGrowsFromTheFirstJudgedLevelOnFails) {
    std::vector<SoakSample> samples = SteadyRun();
    // Warm-up before FirstSlopeLevel does not count.
    for (std::size_t i = 0; i < 3; ++i) samples[i].ResidentMb = 5.0 * static_cast<double>(i);
    EXPECT_TRUE(Heapfield::JudgeSoak(samples, Rules()).Passed());
    // Memory now climbs 0.2 MB a level from level 4, twice the limit. No count has changed, so the
    // slope alone fails the run.
    for (std::size_t i = 3; i < samples.size(); ++i) samples[i].ResidentMb = 20.0 + 0.2 * static_cast<double>(i);
    const Heapfield::SoakVerdict verdict = Heapfield::JudgeSoak(samples, Rules());
    EXPECT_TRUE(verdict.Faults.empty());
    EXPECT_TRUE(verdict.SlopeTooSteep);
    EXPECT_FALSE(verdict.Passed());
    EXPECT_NEAR(*verdict.SlopeMbPerLevel, 0.2, 1e-9);

    samples.resize(8);
    // ExpectedLevels drops to 8 along with the samples, or the missing levels would be a fault of
    // their own.
    const Heapfield::SoakRules shortRun = {.ExpectedLevels = 8,
                                           .ChainLength = Chain,
                                           .InFlightBand = 2,
                                           .FirstSlopeLevel = 4,
                                           .MinSlopeLevels = 6,
                                           .MaxSlopeMbPerLevel = 0.1};
    const Heapfield::SoakVerdict tooShort = Heapfield::JudgeSoak(samples, shortRun);
    EXPECT_NEAR(*tooShort.SlopeMbPerLevel, 0.2, 1e-9);
    EXPECT_FALSE(tooShort.SlopeJudged) << "five levels from level 4 on: too few to tell a slope from noise";
    EXPECT_TRUE(tooShort.Passed());
}

TEST(SoakVerdictTest, LeastSquaresSlope) {
    struct Case {
        std::vector<double> X;
        std::vector<double> Y;
        std::optional<double> Slope;
    };
    // In the second row both means are 2.5, the products of the deviations sum to 4 and the
    // squared x deviations to 5, hence 0.8. With fewer than two points, or with equal x values, x
    // has no spread to divide by and there is no slope.
    const Case cases[] = {
        {{1, 2, 3}, {2, 4, 6}, 2.0},
        {{1, 2, 3, 4}, {1, 3, 2, 4}, 0.8},
        {{1, 2}, {5, 5}, 0.0},
        {{1}, {5}, std::nullopt},
        {{}, {}, std::nullopt},
        {{2, 2, 2}, {1, 2, 3}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> slope = Heapfield::LeastSquaresSlope(c.X, c.Y);
        // Once both are known to agree on having a value, *c.Slope can be read whenever slope is
        // set.
        ASSERT_EQ(slope.has_value(), c.Slope.has_value()) << nlohmann::json(c.X).dump();
        if (slope) {
            EXPECT_NEAR(*slope, *c.Slope, 1e-12) << nlohmann::json(c.X).dump();
        }
    }
}

}  // namespace

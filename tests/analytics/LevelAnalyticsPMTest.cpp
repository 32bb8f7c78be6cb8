/*
 * Drives a level's analytics reporter with hand-raised signals and compares the events it records.
 * Creating a reporter reports the start at once, the completed signal reports the finish, and zone
 * unlocks are reported only after the loaded signal. The fixture owns the signals, the level count
 * and the content, which reporters receive as pointers, so a test can change them after creation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "analytics/LevelAnalyticsPM.h"
#include "content/ContentProvider.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "support/LoopFixture.h"

namespace {

using Engine::AnalyticsParameters;
using Tidewren::LevelAnalyticsPM;

// The parameters "level_start" and "level_finish" share, in their order.
AnalyticsParameters LevelParameters(std::int32_t number, const char* name, std::int32_t count,
                                    std::int32_t loop) {
    // The difficulty, random and type entries are the same in each expected event, so callers pass
    // only what varies.
    return AnalyticsParameters{{"level_number", number}, {"level_name", name}, {"level_count", count},
                               {"level_diff", "normal"}, {"level_loop", loop}, {"level_random", false},
                               {"level_type", "normal"}};
}

class LevelAnalyticsPMTest : public Testing::LoopFixture {
protected:
    LevelAnalyticsPMTest() { Content.LevelDataChain.resize(5); }
    ~LevelAnalyticsPMTest() override {
        // Disposes the reporters while the signals they listen to still exist. One test has
        // already disposed its reporter, so Dispose has to accept a second call.
        for (auto& pm : PMs) pm->Dispose();
    }

    // Takes the index from zero, while reports number levels from one. The returned reference
    // stays valid as more reporters are added, because the vector moves only the owning pointers.
    // If the constructor throws, nothing is added.
    LevelAnalyticsPM& Create(std::int32_t levelIndex) {
        PMs.push_back(
            std::make_unique<LevelAnalyticsPM>(LevelAnalyticsPM::Ctx{.OnLevelCompleted = &OnLevelCompleted,
                                                                     .LevelCount = &LevelCount,
                                                                     .OnZoneUnlocked = &OnZoneUnlocked,
                                                                     .OnLevelLoaded = &OnLevelLoaded,
                                                                     .LevelIndex = levelIndex,
                                                                     .Content = &Content,
                                                                     .Services = &Services}));
        return *PMs.back();
    }
    const Engine::ReportedAnalyticsEvent& Last() const { return Analytics.Events().back(); }
    static Tidewren::ZoneConfigData Zone(std::uint64_t id) {
        Tidewren::ZoneConfigData zone;
        zone.InstanceID = id;
        return zone;
    }

    Tidewren::Tools::ReactiveTrigger OnLevelCompleted;
    Engine::ReactiveProperty<std::int32_t> LevelCount{1};
    Tidewren::Tools::ReactiveEvent<const Tidewren::ZoneConfigData*> OnZoneUnlocked;
    Tidewren::Tools::ReactiveTrigger OnLevelLoaded;
    Tidewren::ContentProvider Content;
    Engine::MemoryAnalytics Analytics{Loop.Time()};
    Tidewren::Tools::EngineServices Services{.Log = &Log, .Scheduler = &Scheduler, .Analytics = &Analytics};
    std::vector<std::unique_ptr<LevelAnalyticsPM>> PMs;
};

TEST_F(LevelAnalyticsPMTest, TheStartIsReportedAndSentAsTheLevelIsCreated) {
    LevelCount.SetValue(8);
    Create(2);
    ASSERT_EQ(Analytics.Names(), std::vector<std::string>{"level_start"});
    EXPECT_EQ(Last().Parameters, LevelParameters(3, "level_3", 8, 1));
    EXPECT_EQ(Analytics.SentCount(), 1u);
}

TEST_F(LevelAnalyticsPMTest, TheLoopCountsRunsThroughTheChainTheWayTheReportsAlwaysHave) {
    struct Case {
        std::size_t ChainLength;
        std::int32_t FirstNumber;
        std::int32_t LastNumber;
        std::int32_t Loop;
    };
    // The loop equals the level number divided by the chain length, rounded down, plus one. In a
    // chain of five, level 4 gives 0 + 1 = 1 and level 5 gives 1 + 1 = 2, so the last level
    // already counts towards the next run. In a chain of one, level 1 reports 2.
    const Case cases[] = {
        {5, 1, 4, 1}, {5, 5, 9, 2}, {5, 10, 14, 3}, {1, 1, 1, 2}, {1, 2, 2, 3}, {1, 7, 7, 8},
    };
    for (const Case& c : cases) {
        Content.LevelDataChain.resize(c.ChainLength);
        for (std::int32_t number = c.FirstNumber; number <= c.LastNumber; ++number) {
            Create(number - 1);
            const Engine::AnalyticsValue* loop = Last().Parameters.Find("level_loop");
            ASSERT_NE(loop, nullptr);
            EXPECT_EQ(*loop, Engine::AnalyticsValue(c.Loop))
                << "level " << number << " of a chain of " << c.ChainLength;
        }
    }
}

TEST_F(LevelAnalyticsPMTest, TheFinishTellsTheTimeSinceTheLevelWasCreated) {
    // Frames before the creation make sure the time counts from there and not from the start of
    // the clock.
    Loop.RunFrames(7);
    Create(0);
    Loop.Advance(42.5);
    // Changed after the start was reported with 1: the finish has to read the current count.
    LevelCount.SetValue(2);
    OnLevelCompleted.Invoke();

    ASSERT_EQ(Analytics.Names(), (std::vector<std::string>{"level_start", "level_finish"}));
    AnalyticsParameters expected = LevelParameters(1, "level_1", 2, 1);
    expected.Set("result", "win").Set("time", 42.5f).Set("progress", 100);
    EXPECT_EQ(Last().Parameters, expected);
    EXPECT_EQ(Analytics.SentCount(), 2u);
    EXPECT_EQ(Analytics.SendCalls(), 2) << "each report sends at once";
}

TEST_F(LevelAnalyticsPMTest, OnlyUnlocksAfterTheLevelHasLoadedAreReported) {
    const Tidewren::ZoneConfigData openFromTheStart = Zone(1);
    const Tidewren::ZoneConfigData first = Zone(2);
    // Equal to 2^63 + 5, more than a signed 64-bit integer can hold, so a signed conversion on the
    // way would change the id.
    const Tidewren::ZoneConfigData beyondSigned = Zone(9223372036854775813ull);
    Create(0);
    OnZoneUnlocked.Invoke(&openFromTheStart);
    OnLevelLoaded.Invoke();
    ASSERT_EQ(Analytics.Names(), std::vector<std::string>{"level_start"})
        << "the build's last unlock is not replayed";

    OnZoneUnlocked.Invoke(&first);
    // A second loaded signal must not subscribe to unlocks again, or the next unlock would be
    // reported twice.
    OnLevelLoaded.Invoke();
    OnZoneUnlocked.Invoke(&beyondSigned);
    ASSERT_EQ(Analytics.Names(), (std::vector<std::string>{"level_start", "zone_unlock", "zone_unlock"}))
        << "one report per unlock, however often the level says it has loaded";
    EXPECT_EQ(Analytics.Events()[1].Parameters, (AnalyticsParameters{{"zone_id", std::uint64_t{2}}}));
    EXPECT_EQ(Analytics.Events()[2].Parameters,
              (AnalyticsParameters{{"zone_id", std::uint64_t{9223372036854775813ull}}}));
    EXPECT_EQ(Analytics.SentCount(), 3u);
}

TEST_F(LevelAnalyticsPMTest, ADisposedLevelReportsNothingMore) {
    LevelAnalyticsPM& pm = Create(0);
    // Loaded first, so that the reporter is listening to unlocks when it is disposed; otherwise
    // its silence would prove nothing.
    OnLevelLoaded.Invoke();
    pm.Dispose();
    const Tidewren::ZoneConfigData zone = Zone(2);
    OnZoneUnlocked.Invoke(&zone);
    OnLevelCompleted.Invoke();
    EXPECT_EQ(Analytics.Names(), std::vector<std::string>{"level_start"});
}

TEST_F(LevelAnalyticsPMTest, AnEmptyChainIsAFaultInTheCode) {
    Content.LevelDataChain.clear();
    // A loop count needs a chain length above zero. The constructor throws before it reports the
    // start, so no event is left behind.
    EXPECT_THROW(Create(0), std::invalid_argument);
    EXPECT_TRUE(Analytics.Events().empty());
}

}  // namespace

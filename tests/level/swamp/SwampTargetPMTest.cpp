/*
 * Feeds ticks to a swamp accumulator on a simulated clock and checks when it bursts and when it
 * lets go. Ticks go in through Apply; bursts come out through StartSwamp and as a sound, and
 * Accumulating tells whether swamping is going on. As the cases show, a tick is worth 0.1 s
 * towards SwampDelay, and 0.2 s without an accepted tick drops what was gathered. Start must come
 * before the ticks, since it creates the accumulator and the subscription that records the bursts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/SoundsContent.h"
#include "engine/audio/RecordingAudio.h"
#include "framework/EngineServices.h"
#include "level/swamp/SwampTargetPM.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::SwampTargetPM;

// The swamp accumulator alone, fed ticks at chosen times.
class SwampTargetPMTest : public Testing::LoopFixture {
protected:
    void Start(float swampDelay) {
        Tidewren::SwampSettings settings;
        settings.SwampDelay = swampDelay;
        Pm = std::make_unique<SwampTargetPM>(
            SwampTargetPM::Ctx{.StartSwamp = &StartSwamp,
                               .SwampIsAccumulating = &Accumulating,
                               .CanBeSwamped = &CanBeSwamped,
                               .ApplySwamp = &Apply,
                               .SwampSettings = settings,
                               .Services = &Services});
        Bursts = StartSwamp.Subscribe([this] { BurstTimes.push_back(Loop.Time().TimeSeconds()); });
    }
    Engine::RecordingAudio Audio{Loop.Time()};
    Tidewren::Tools::EngineServices Services{.Scheduler = &Scheduler, .Audio = &Audio};
    // One tick at each of `times` (seconds from now).
    void TickAt(const std::vector<double>& times) {
        // Times count from the moment of the call, so a second TickAt after 0.25 s has its 0.05
        // fall at 0.3 s. The subscriptions are kept in Pending while their ticks are still to
        // come.
        for (const double t : times) Pending.push_back(Scheduler.After(t, [this] { Apply.Invoke(); }));
    }
    ~SwampTargetPMTest() override {
        if (Pm) Pm->Dispose();
    }

    Tidewren::Tools::ReactiveTrigger StartSwamp, Apply;
    Engine::ReactiveProperty<bool> Accumulating{false};
    Engine::ReactiveProperty<bool> CanBeSwamped{true};
    std::unique_ptr<SwampTargetPM> Pm;
    Engine::Subscription Bursts;
    std::vector<Engine::Subscription> Pending;
    std::vector<double> BurstTimes;
};

// Ticks(0.1, 4) gives 0.1, 0.2, 0.3 and 0.4. Each time is computed from the start rather than from
// the one before, so rounding errors do not add up.
std::vector<double> Ticks(double from, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) times.push_back(from + 0.1 * i);
    return times;
}

struct TickCase {
    const char* Name;
    float SwampDelay;
    std::vector<double> Times;
    int Bursts;
};

TEST_F(SwampTargetPMTest, BurstsOnlyAfterEnoughUnbrokenSwamp) {
    // Eight ticks in all, but the pause is longer than the 0.2 s drop, so the second group starts
    // from nothing and each reaches 0.4 of the 0.5 needed.
    std::vector<double> brokenByAPause = Ticks(0.1, 4);
    for (double t : Ticks(0.7, 4)) brokenByAPause.push_back(t);  // 0.3 s after the fourth
    std::vector<double> shortPause = Ticks(0.1, 4);
    shortPause.push_back(0.55);  // 0.15 s after the fourth: kept
    // The long last row would show rounding in many small steps: the burst must come on tick 24,
    // neither earlier nor later.
    const std::vector<TickCase> cases{
        {"five ticks", 0.5f, Ticks(0.1, 5), 1},
        {"four ticks", 0.5f, Ticks(0.1, 4), 0},
        {"four, a pause of 0.3 s, four", 0.5f, brokenByAPause, 0},
        {"four, a pause of 0.15 s, one", 0.5f, shortPause, 1},
        {"twenty-four ticks to 2.4", 2.4f, Ticks(0.1, 24), 1},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Pm.reset();
        Pending.clear();
        BurstTimes.clear();
        Audio.Clear();
        Loop.Advance(1.0);  // any swamp left from the last case drops
        Start(c.SwampDelay);
        const double start = Loop.Time().TimeSeconds();
        TickAt(c.Times);
        // Stops 0.05 s after the last tick, enough for that tick to be handled.
        Loop.Advance(c.Times.back() + 0.05);
        ASSERT_EQ(static_cast<int>(BurstTimes.size()), c.Bursts);
        // Each burst sounds once, as it happens.
        ASSERT_EQ(Audio.Count(Tidewren::SoundNames::Burst), c.Bursts);
        // Counts every recorded sound, so a sound other than the burst would fail here.
        ASSERT_EQ(static_cast<int>(Audio.Calls().size()), c.Bursts);
        if (c.Bursts == 1) {
            EXPECT_NEAR(BurstTimes[0] - start, c.Times.back(), 1e-9) << "on the last tick";
            EXPECT_NEAR(Engine::TicksToSeconds(Audio.Calls()[0].Time), BurstTimes[0], 1e-9);
        }
    }
}

TEST_F(SwampTargetPMTest, ShakingFlagFollowsTheTicksAndDropsTwoTenthsAfterTheLast) {
    // A delay of 5 s is far beyond three ticks, so no burst interferes with the flag.
    Start(5.0f);
    std::vector<std::pair<double, bool>> changes;
    auto watch = Accumulating.SubscribeWithSkip(
        [&](const bool& value) { changes.emplace_back(Loop.Time().TimeSeconds(), value); });
    TickAt(Ticks(0.1, 3));
    Loop.Advance(1.0);
    // Exactly two changes: up at 0.1 s and down at 0.3 + 0.2 = 0.5 s. The ticks at 0.2 and 0.3 s
    // leave the flag as it is and report nothing.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[0].first, 0.1, 1e-9);
    EXPECT_TRUE(changes[0].second);
    EXPECT_NEAR(changes[1].first, 0.3 + SwampTargetPM::DropAfterSeconds, 1e-9);
    EXPECT_FALSE(changes[1].second);
    EXPECT_EQ(Pm->AccumulatedSwamp(), 0.0f);
}

TEST_F(SwampTargetPMTest, TicksWhileNotSwampableAreIgnoredAndDoNotPostponeTheDrop) {
    Start(0.5f);
    TickAt({0.1, 0.2});
    Loop.Advance(0.25);
    CanBeSwamped.SetValue(false);
    // If these three were accepted, they would make five ticks with the first two and burst, and
    // the drop would move from 0.4 to 0.6 s.
    TickAt({0.05, 0.1, 0.15});  // at 0.3, 0.35 and 0.4 s
    Loop.Advance(0.16);          // to 0.41 s: dropped at 0.4, 0.2 s after the last accepted tick
    EXPECT_FALSE(Accumulating.Value());
    EXPECT_EQ(Pm->AccumulatedSwamp(), 0.0f);
    EXPECT_TRUE(BurstTimes.empty());
}

}  // namespace

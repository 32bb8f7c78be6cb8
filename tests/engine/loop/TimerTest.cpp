/*
 * Fixes the frame in which delays and intervals fire, the order of timers due together, and what
 * cancelling does at awkward moments. Timers are started through the scheduler, the loop is
 * advanced on simulated time, and the trace or a counter shows what fired. The returned
 * Subscription owns its timer, so tests keep it for as long as the timer should live.
 */
#include <gtest/gtest.h>

#include "support/LoopFixture.h"

namespace {

using Testing::LoopFixture;
using TimerTest = LoopFixture;

TEST_F(TimerTest, DelaysLandOnTheSameFrameEveryRun) {
    // At 60 fps frame n ends at n/60 s; a delay fires on the first frame at
    // or after its due time, and never in the frame that started it.
    struct Case {
        double Delay;
        std::int64_t Frame;
    };
    // Frame 1 ends at 16.7 ms, so 0.016 fires there and 0.02 waits for frame 2. 0.2 s is exactly
    // the end of frame 12 and must not slip to 13.
    const Case cases[] = {{0.0, 1}, {0.001, 1}, {0.016, 1}, {0.02, 2}, {0.2, 12}, {1.0, 60}, {1.01, 61}};
    std::vector<Engine::Subscription> timers;
    // -1 marks a timer that never fired.
    std::vector<std::int64_t> fired(std::size(cases), -1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index is captured by value because the callback runs long after the loop variable
        // has gone.
        timers.push_back(Scheduler.After(cases[i].Delay, [&, i] { fired[i] = Frame(); }));
    }
    Loop.Advance(2.0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(fired[i], cases[i].Frame) << "delay " << cases[i].Delay;
    }
}

TEST_F(TimerTest, ZeroDelayStartedInAFrameFiresInTheNext) {
    Engine::Subscription inner;
    Engine::Subscription outer = Scheduler.After(0.05, [&] {
        MarkAtFrame("outer");
        // A zero delay is due at once but is held for the next frame; otherwise a callback that
        // restarts itself this way could keep its frame from ending.
        inner = Scheduler.After(0, [&] { MarkAtFrame("inner"); });
    });
    Loop.RunFrames(5);
    EXPECT_EQ(Trace, (std::vector<std::string>{"outer@3", "inner@4"}));
}

TEST_F(TimerTest, SameFrameTimersFireInDueThenCreationOrder) {
    std::vector<Engine::Subscription> timers;
    timers.push_back(Scheduler.After(0.010, [&] { Mark("b 10ms"); }));
    timers.push_back(Scheduler.After(0.005, [&] { Mark("a 5ms"); }));
    timers.push_back(Scheduler.After(0.010, [&] { Mark("c 10ms"); }));
    timers.push_back(Scheduler.After(0.002, [&] { Mark("first 2ms"); }));
    // One frame of 16.7 ms covers all four due times, so only the sorting decides the order; the
    // two 10 ms timers keep the order in which they were made.
    Loop.RunFrames(1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"first 2ms", "a 5ms", "b 10ms", "c 10ms"}));
}

TEST_F(TimerTest, TimerCancelledInItsDueFrameNeverFires) {
    // Both are due in frame 2; the first cancels the second before it is reached.
    Engine::Subscription second;
    Engine::Subscription first = Scheduler.After(0.020, [&] {
        Mark("first");
        second.Dispose();
        second.Dispose();
    });
    second = Scheduler.After(0.030, [&] { Mark("second"); });
    Loop.RunFrames(10);
    EXPECT_EQ(Trace, (std::vector<std::string>{"first"}));
}

TEST_F(TimerTest, TimerCancelledEarlierInTheDueFrameNeverFires) {
    Engine::Subscription timer = Scheduler.After(0.020, [&] { Mark("timer"); });
    // Every-frame callbacks come before timers within a frame, so this cancels the timer in frame
    // 2, just before it would fire.
    Engine::Subscription every = Scheduler.EveryFrame([&] {
        if (Frame() == 2) timer.Dispose();
    });
    Loop.RunFrames(5);
    EXPECT_TRUE(Trace.empty());
}

TEST_F(TimerTest, IntervalCancellingItselfStops) {
    int fired = 0;
    Engine::Subscription interval;
    interval = Scheduler.Interval(0.1, [&] {
        if (++fired == 3) interval.Dispose();
    });
    // Two seconds would leave room for about twenty firings.
    Loop.Advance(2.0);
    EXPECT_EQ(fired, 3);
    interval.Dispose();
}

TEST_F(TimerTest, OneShotCancellingItselfAndStartingAnotherFromItsCallback) {
    Engine::Subscription timer;
    int fired = 0;
    timer = Scheduler.After(0.1, [&] {
        ++fired;
        timer.Dispose();  // already finished: harmless
        timer = Scheduler.After(0.1, [&] { ++fired; });
    });
    Loop.Advance(1.0);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, IntervalAfterALongFrameFiresOnceAndKeepsItsGrid) {
    std::vector<std::int64_t> fireTimes;
    Engine::Subscription interval =
        Scheduler.Interval(0.05, [&] { fireTimes.push_back(Loop.Time().Time / 1'000'000); });
    // RunFrame takes clock times, so these frames end at 200, 240 and 260 ms. The grid points 50,
    // 100, 150 and 200 collapse into one firing at 200; 240 is short of the next point at 250, and
    // 260 is the first frame past it.
    Loop.RunFrame(Engine::SecondsToTicks(0.2));  // one frame covering four periods
    EXPECT_EQ(fireTimes, (std::vector<std::int64_t>{200}));
    Loop.RunFrame(Engine::SecondsToTicks(0.24));
    Loop.RunFrame(Engine::SecondsToTicks(0.26));  // next grid point: 250 ms
    EXPECT_EQ(fireTimes, (std::vector<std::int64_t>{200, 260}));
}

TEST_F(TimerTest, SubscriptionOutlivingTheLoopIsHarmless) {
    Engine::Subscription survivor;
    {
        Engine::CaptureLog log;
        Engine::MainLoop loop(log);
        survivor = loop.GetScheduler().After(1.0, [] {});
    }
    // The loop and its scheduler were destroyed at the closing brace, so the handle has to cope
    // without them.
    survivor.Dispose();
    EXPECT_FALSE(survivor.IsActive());
}

// The handle is destroyed before the first frame, which cancels even a timer that is due at once.
// Code that ignores the return value of After therefore gets no callback.
TEST_F(TimerTest, DroppingTheHandleCancels) {
    { Engine::Subscription dropped = Scheduler.After(0.0, [&] { Mark("dropped"); }); }
    Loop.RunFrames(3);
    EXPECT_TRUE(Trace.empty());
}

}  // namespace

/*
 * Exercises the main loop as a whole: its clock, the order of phases in a frame, pausing,
 * quitting, error handling and the work it carries from one frame to the next. Tests hang
 * callbacks on the scheduler and on the loop's hooks, drive the loop headless with RunFrames,
 * Advance or RunFrame, then compare counters, times or the trace. The clock tests build loops of
 * their own because they need other settings than the fixture's.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/LoopFixture.h"

namespace {

using Engine::Ticks;
using Engine::TicksPerSecond;
using Testing::LoopFixture;

using MainLoopTest = LoopFixture;

// Expected totals after advancing by Seconds at Fps. Frames follow the rate and fixed steps do
// not: ten seconds give 1440 frames at 144 fps and 300 at 30 fps, but 500 steps of 20 ms in both.
struct ClockCase {
    int Fps;
    double Seconds;
    std::int64_t Frames;
    std::int64_t FixedSteps;
};

class MainLoopClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(MainLoopClockTest, AdvanceRunsExactFramesAndFixedSteps) {
    const ClockCase c = GetParam();
    Engine::CaptureLog log;
    Engine::LoopSettings settings;
    settings.HeadlessFps = c.Fps;
    Engine::MainLoop loop(log, settings);
    loop.Advance(c.Seconds);
    EXPECT_EQ(loop.Time().FrameCount, c.Frames);
    EXPECT_EQ(loop.Time().FixedStepCount, c.FixedSteps);
    EXPECT_EQ(loop.Time().Time, Engine::SecondsToTicks(c.Seconds));
    EXPECT_EQ(loop.Time().FixedTime, c.FixedSteps * settings.FixedStep);
}

INSTANTIATE_TEST_SUITE_P(Rates, MainLoopClockTest,
                         ::testing::Values(ClockCase{60, 10.0, 600, 500}, ClockCase{30, 10.0, 300, 500},
                                           ClockCase{144, 10.0, 1440, 500}, ClockCase{60, 0.2, 12, 10},
                                           ClockCase{7, 1.0, 7, 50}),
                         [](const auto& testInfo) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. The frame count tells the two 60 fps cases apart:
                             // 60fps_600frames and 60fps_12frames.
                             return std::to_string(testInfo.param.Fps) + "fps_" +
                                    std::to_string(testInfo.param.Frames) + "frames";
                         });

// The longest run the command line takes (9e9 s) at the highest rate: the
// frame times stay exact where n * 1e9 alone would pass 63 bits.
TEST(MainLoopClockLimitTest, FrameTimesOfTheLongestRunAtAThousandFpsAreExact) {
    Engine::CaptureLog log;
    Engine::LoopSettings settings;
    settings.HeadlessFps = 1000;
    const Engine::MainLoop loop(log, settings);
    // The result of 9e18 still fits below the signed 64-bit limit of about 9.22e18, while the
    // product 9e12 * 1e9 does not. The following frame must come exactly 1'000'000 ns later.
    EXPECT_EQ(loop.SimulatedTime(9'000'000'000'000), Ticks{9'000'000'000'000'000'000});
    EXPECT_EQ(loop.SimulatedTime(9'000'000'000'001), Ticks{9'000'000'000'001'000'000});
    settings.HeadlessFps = 7;
    const Engine::MainLoop odd(log, settings);
    EXPECT_EQ(odd.SimulatedTime(10), Ticks{1'428'571'428}) << "rounded down, as n * 1e9 / fps is";
}

// Callbacks are registered in a different order from the one expected, so the trace shows the
// phases and not the order of registration.
TEST_F(MainLoopTest, PhasesRunInTheirOrder) {
    Engine::Subscription fixed = Scheduler.EveryFixedStep([&] { MarkAtFrame("fixed"); });
    Engine::Subscription every = Scheduler.EveryFrame([&] { MarkAtFrame("every"); });
    Engine::Subscription end = Scheduler.EndOfFrame([&] { MarkAtFrame("end"); });
    // Due at 25 ms: game time reaches it at frame 2 (33.3 ms).
    Engine::Subscription timer = Scheduler.After(0.025, [&] { MarkAtFrame("timer"); });
    Engine::Subscription next;
    // The request is made while frame 1 is dispatching, so the callback runs early in frame 2,
    // after input and before physics.
    Engine::Subscription askNext = Scheduler.EveryFrame([&] {
        if (Frame() == 1) next = Scheduler.NextFrame([&] { MarkAtFrame("next"); });
    });
    Loop.Hooks().PhysicsStep = [&](Ticks step) {
        EXPECT_EQ(step, Loop.Settings().FixedStep);
        MarkAtFrame("physics");
    };
    Loop.Hooks().PollInput = [&] { MarkAtFrame("input"); };
    Loop.Hooks().UpdateTweens = [&] { MarkAtFrame("tweens"); };
    // Hooked although the expected trace has no "render" entry: a headless loop does not render
    // unless asked.
    Loop.Hooks().Render = [&] { MarkAtFrame("render"); };

    Loop.RunFrames(3);

    const std::vector<std::string> expected{
        // frame 1 (16.7 ms): no fixed step yet
        "input@1", "every@1", "tweens@1", "end@1",
        // frame 2 (33.3 ms): one fixed step, the timer, the next-frame callback
        "input@2", "next@2", "physics@2", "fixed@2", "every@2", "timer@2", "tweens@2", "end@2",
        // frame 3 (50 ms): fixed step at 40 ms
        "input@3", "physics@3", "fixed@3", "every@3", "tweens@3", "end@3"};
    EXPECT_EQ(Trace, expected);
}

TEST_F(MainLoopTest, RenderRunsHeadlessOnlyWhenRequested) {
    int renders = 0;
    Loop.Hooks().Render = [&] { ++renders; };
    Loop.RunFrames(2);
    // One request pays for one render, so the two frames that follow add 1 and not 2. Rendering
    // every frame then adds three more, which makes 4.
    Loop.RequestRender();
    Loop.RunFrames(2);
    EXPECT_EQ(renders, 1);
    Loop.SetRenderEveryFrame(true);
    Loop.RunFrames(3);
    EXPECT_EQ(renders, 4);
}

TEST_F(MainLoopTest, LongFrameIsClampedAndItsFixedStepsWithIt) {
    // The argument is a point on the clock and not a frame length; here the two agree because the
    // clock starts at 0. Game time and fixed steps are held to the clamp, which prevents a burst
    // of 250 catch-up steps of 20 ms, while RealTime keeps the full 5 s.
    Loop.RunFrame(TicksPerSecond * 5);  // a 5 s hitch
    EXPECT_EQ(Loop.Time().Delta, Loop.Settings().MaxFrameDelta);
    EXPECT_EQ(Loop.Time().Time, Loop.Settings().MaxFrameDelta);
    EXPECT_EQ(Loop.Time().FixedStepCount, Loop.Settings().MaxFrameDelta / Loop.Settings().FixedStep);
    EXPECT_EQ(Loop.Time().RealTime, TicksPerSecond * 5);
}

TEST_F(MainLoopTest, QuitIsRaisedOnceAndStopsTheLoop) {
    int quits = 0;
    Engine::Subscription quit = Scheduler.OnQuit([&] { ++quits; });
    Engine::Subscription every = Scheduler.EveryFrame([&] {
        // Two calls in the same frame and a third after the loop has stopped must still raise the
        // event once. The frame that asks is completed, so the count stays at 2 although five
        // frames were requested.
        if (Frame() == 2) {
            Loop.Quit();
            Loop.Quit();
            EXPECT_EQ(quits, 0) << "raised at the end of the frame, not inside it";
        }
    });
    Loop.RunFrames(5);
    Loop.Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Loop.HasQuit());
    EXPECT_EQ(Frame(), 2);
}

TEST_F(MainLoopTest, PauseIsRaisedOnEveryChangeAndBackgroundStopsTicking) {
    std::vector<bool> pauses;
    Engine::Subscription pause = Scheduler.OnPause([&](bool paused) { pauses.push_back(paused); });
    int polls = 0;
    Loop.Hooks().PollInput = [&] { ++polls; };

    Loop.SetFocused(false);  // focus loss only notifies
    Loop.RunFrames(2);
    EXPECT_EQ(Frame(), 2);
    Loop.SetFocused(true);

    Loop.SetInBackground(true);
    Loop.RunFrames(3);
    EXPECT_EQ(Frame(), 2) << "no frame ticks in the background";
    // Two polls from the focus-loss frames plus three from the turns in the background.
    EXPECT_EQ(polls, 5) << "input is still polled to see the return";
    const Ticks timeAway = Loop.Time().Time;
    Loop.SetInBackground(false);
    Loop.RunFrames(1);
    EXPECT_EQ(Frame(), 3);
    EXPECT_EQ(Loop.Time().Delta, 0) << "the first frame back takes no game time";
    EXPECT_EQ(Loop.Time().Time, timeAway);
    Loop.RunFrames(1);
    // Turns in the background also advance the simulated clock: 2 + 3 + 1 makes the return turn 6,
    // so the next one spans 6 to 7, although FrameCount is only 4 by then.
    EXPECT_EQ(Loop.Time().Delta, Loop.SimulatedTime(7) - Loop.SimulatedTime(6)) << "then the clock goes on";

    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

// However long the game was away, and whether it came back between frames
// or inside one (the window's poll), nothing jumps ahead on the return.
TEST_F(MainLoopTest, TheReturnFromTheBackgroundTakesNoGameTimeHoweverLongTheGameWasAway) {
    // At 60 fps, 36'000 turns are 600 s.
    const struct {
        const char* Name;
        std::int64_t FramesAway;
        bool ReturnInsideThePoll;
    } cases[] = {
        {"a moment, between frames", 1, false},
        {"ten minutes, between frames", 36'000, false},
        {"ten minutes, seen by the poll", 36'000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool returnNow = false;
        // Clears the background state from inside the poll, halfway through a turn, and resets the
        // flag so that this happens once. The hook refers to a local of this iteration and is
        // replaced before the next one runs a frame.
        Loop.Hooks().PollInput = [&] {
            if (returnNow) Loop.SetInBackground(false);
            returnNow = false;
        };
        Loop.RunFrames(2);
        Loop.SetInBackground(true);
        // A copy, so it stays a fixed baseline while the loop's own times move on.
        const Engine::FrameTime away = Loop.Time();
        Loop.RunFrames(c.FramesAway);
        if (c.ReturnInsideThePoll) {
            returnNow = true;
            Loop.RunFrames(1);
            EXPECT_EQ(Loop.Time().FrameCount, away.FrameCount) << "the frame that sees the return only polls";
        } else {
            Loop.SetInBackground(false);
        }
        Loop.RunFrames(1);
        EXPECT_EQ(Loop.Time().FrameCount, away.FrameCount + 1);
        EXPECT_EQ(Loop.Time().Time, away.Time);
        EXPECT_EQ(Loop.Time().FixedStepCount, away.FixedStepCount);
        Loop.RunFrames(1);
        // A frame is 16'666'666.67 ns, so the difference of two rounded frame times is 16'666'666
        // or 16'666'667; the tolerance of 1 covers both.
        EXPECT_NEAR(Loop.Time().Delta, TicksPerSecond / 60, 1) << "then one frame's time";
    }
}

TEST_F(MainLoopTest, LowMemoryIsHeardAtOnceEveryTimeAndPausesNothing) {
    int heard = 0;
    std::vector<bool> pauses;
    Engine::Subscription lowMemory = Scheduler.OnLowMemory([&] { ++heard; });
    Engine::Subscription pause = Scheduler.OnPause([&](bool paused) { pauses.push_back(paused); });
    // Reported before any frame has run: the listener is called inside this call and does not wait
    // for a phase.
    Loop.ReportLowMemory();
    EXPECT_EQ(heard, 1);
    Engine::Subscription every = Scheduler.EveryFrame([&] {
        if (Frame() == 2) Loop.ReportLowMemory();
    });
    Loop.RunFrames(3);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Frame(), 3);
    EXPECT_FALSE(Loop.IsPaused());
    EXPECT_TRUE(pauses.empty());
}

// A callback that throws keeps its subscription, so the every-frame error is logged in both
// frames, while the one-shot timer fails once. The two good callbacks run twice each, which gives
// 4. Throwing an int covers exceptions that do not derive from std::exception and so have no
// message to log.
TEST_F(MainLoopTest, ThrowingCallbacksAreLoggedAndTheFrameGoesOn) {
    int after = 0;
    Engine::Subscription bad = Scheduler.EveryFrame([] { throw std::runtime_error("broken listener"); });
    Engine::Subscription good = Scheduler.EveryFrame([&] { ++after; });
    Engine::Subscription timer = Scheduler.After(0, [] { throw 42; });
    Engine::Subscription late = Scheduler.EndOfFrame([&] { ++after; });
    Loop.RunFrames(2);
    EXPECT_EQ(after, 4);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "every-frame callback threw: broken listener"), 2);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "timer callback threw a non-standard exception"), 1);
}

TEST_F(MainLoopTest, PostedContinuationsRunInPhaseFourIncludingThoseTheyPost) {
    int depth = 0;
    // Each link posts the next until depth reaches 3, so steps 0, 1 and 2 all run in frame 1
    // before its end-of-frame callbacks.
    std::function<void()> chain = [&] {
        MarkAtFrame("step" + std::to_string(depth));
        if (++depth < 3) Scheduler.Post(chain);
    };
    Engine::Subscription every = Scheduler.EveryFrame([&] {
        if (Frame() == 1) {
            Scheduler.Post(chain);
            EXPECT_TRUE(Trace.empty()) << "never inside the posting call";
        }
    });
    Engine::Subscription end = Scheduler.EndOfFrame([&] { MarkAtFrame("end"); });
    Loop.RunFrames(1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"step0@1", "step1@1", "step2@1", "end@1"}));
}

// A continuation that always posts itself again would keep the frame from ending if there were no
// bound. With a bound of 4 the fifth stays queued and opens the next frame, so the total goes from
// 4 to 8.
TEST_F(MainLoopTest, ContinuationsBeyondTheBoundWaitForTheNextFrame) {
    Engine::LoopSettings settings;
    settings.MaxContinuationsPerFrame = 4;
    Engine::MainLoop loop(Log, settings);
    int ran = 0;
    std::function<void()> forever = [&] {
        ++ran;
        loop.GetScheduler().Post(forever);
    };
    loop.GetScheduler().Post(forever);
    loop.RunFrames(1);
    EXPECT_EQ(ran, 4);
    loop.RunFrames(1);
    EXPECT_EQ(ran, 8);
}

TEST_F(MainLoopTest, ObjectsHandedOverAreDeletedAfterTheEndOfFrameSources) {
    // Writes to the trace from its destructor, which makes the moment of deletion visible among
    // the callbacks. It holds a reference, so the trace must outlive it.
    struct Probe {
        explicit Probe(std::vector<std::string>& trace) : Trace(trace) {}
        ~Probe() { Trace.push_back("deleted"); }
        std::vector<std::string>& Trace;
    };
    Engine::Subscription end = Scheduler.EndOfFrame([&] { Mark("end"); });
    Engine::Subscription every = Scheduler.EveryFrame([&] {
        if (Frame() == 1) Scheduler.DeleteAtEndOfFrame(std::make_unique<Probe>(Trace));
    });
    Loop.RunFrames(2);
    EXPECT_EQ(Trace, (std::vector<std::string>{"end", "deleted", "end"}));
}

TEST_F(MainLoopTest, SteadyFrameAllocatesNothing) {
    int ticks = 0;
    Engine::Subscription every = Scheduler.EveryFrame([&] { ++ticks; });
    Engine::Subscription fixed = Scheduler.EveryFixedStep([&] { ++ticks; });
    Engine::Subscription end = Scheduler.EndOfFrame([&] { ++ticks; });
    Engine::Subscription interval = Scheduler.Interval(0.1, [&] { ++ticks; });
    Engine::Subscription timer = Scheduler.After(100.0, [&] { ++ticks; });
    // Thirty frames are half a second, enough for the 0.1 s interval to re-arm several times
    // before counting starts. The 100 s timer stays pending throughout.
    Loop.RunFrames(30);  // warm up: first dispatches, first interval re-arm

    Testing::AllocationCounter counter;
    Loop.RunFrames(120);
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against passing merely because no callback ran.
    EXPECT_GT(ticks, 0);
}

}  // namespace

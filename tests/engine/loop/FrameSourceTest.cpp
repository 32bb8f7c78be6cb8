/*
 * Fixes what happens when callbacks are added or removed while the scheduler is dispatching, and
 * how often each kind of source runs. Tests register callbacks, run a few frames and compare the
 * trace, whose entries read name@frame. The subscriptions are held in locals so that they stay
 * active while the loop runs.
 */
#include <gtest/gtest.h>

#include "support/LoopFixture.h"

namespace {

using Testing::LoopFixture;
using FrameSourceTest = LoopFixture;

TEST_F(FrameSourceTest, AddedDuringADispatchRunsFromTheNextFrame) {
    Engine::Subscription added;
    Engine::Subscription first = Scheduler.EveryFrame([&] {
        MarkAtFrame("first");
        if (Frame() == 1) added = Scheduler.EveryFrame([&] { MarkAtFrame("added"); });
    });
    Loop.RunFrames(2);
    EXPECT_EQ(Trace, (std::vector<std::string>{"first@1", "first@2", "added@2"}));
}

TEST_F(FrameSourceTest, RemovedDuringADispatchBeforeItsTurnIsNotCalled) {
    Engine::Subscription second;
    // The callback refers to second before it is assigned, which works because nothing is
    // dispatched until RunFrames. In frame 2 it disposes an already ended subscription, which must
    // do nothing.
    Engine::Subscription first = Scheduler.EveryFrame([&] {
        MarkAtFrame("first");
        second.Dispose();
    });
    second = Scheduler.EveryFrame([&] { MarkAtFrame("second"); });
    Engine::Subscription third = Scheduler.EveryFrame([&] { MarkAtFrame("third"); });
    Loop.RunFrames(2);
    EXPECT_EQ(Trace, (std::vector<std::string>{"first@1", "third@1", "first@2", "third@2"}));
}

TEST_F(FrameSourceTest, CallbackMayEndItsOwnSubscription) {
    Engine::Subscription self;
    self = Scheduler.EndOfFrame([&] {
        MarkAtFrame("end");
        self.Dispose();
    });
    Loop.RunFrames(3);
    EXPECT_EQ(Trace, (std::vector<std::string>{"end@1"}));
}

TEST_F(FrameSourceTest, NextFrameRunsOnceAndNextFrameFromItRunsTheFrameAfter) {
    Engine::Subscription again;
    Engine::Subscription once = Scheduler.NextFrame([&] {
        MarkAtFrame("once");
        again = Scheduler.NextFrame([&] { MarkAtFrame("again"); });
    });
    Loop.RunFrames(4);
    EXPECT_EQ(Trace, (std::vector<std::string>{"once@1", "again@2"}));
}

TEST_F(FrameSourceTest, FixedStepsRunPerStepNotPerFrame) {
    int steps = 0;
    Engine::Subscription fixed = Scheduler.EveryFixedStep([&] { ++steps; });
    Loop.Advance(1.0);
    // One second holds 50 steps of 20 ms, although it is 60 frames.
    EXPECT_EQ(steps, 50);
}

}  // namespace

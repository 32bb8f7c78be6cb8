/*
 * Checks the process-wide tallies of live callback registrations, pending timers and scene
 * objects. The tests add some, end them in different ways (disposal, closing or dropping the list,
 * running once, destruction) and compare the tally with its starting value after each step. The
 * rule behind them is that a registration leaves the count exactly once, however many of these
 * ways reach it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LiveRegistrations.h"
#include "engine/loop/CallbackList.h"
#include "engine/reactive/SubscriberList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneFixture.h"

namespace {

using Testing::SceneFixture;
using LiveCountsTest = SceneFixture;

// Counts are process-wide, so each test looks at how they move from where
// they stood when it began.
struct Baseline {
    // Read when the struct is built, so a test has to create its Baseline before it registers
    // anything. The difference is unsigned: an ending counted twice would wrap to a huge number
    // and fail the comparison rather than pass unnoticed.
    std::size_t Registrations = Engine::LiveRegistrations::Count();
    std::size_t Added() const { return Engine::LiveRegistrations::Count() - Registrations; }
};

TEST_F(LiveCountsTest, ASubscriberListCountsEachWayARegistrationEnds) {
    const Baseline before;
    auto list = Engine::SubscriberList<int>::Create();
    Engine::Subscription a = list->Add([](const int&) {});
    Engine::Subscription b = list->Add([](const int&) {});
    Engine::Subscription c = list->Add([](const int&) {});
    EXPECT_EQ(before.Added(), 3u);
    a.Dispose();
    a.Dispose();
    EXPECT_EQ(before.Added(), 2u) << "disposed once, counted once";
    // Closing ends the two registrations that are left, b and c, at once, though their handles
    // still exist.
    list->Close();
    EXPECT_EQ(before.Added(), 0u);
    Engine::Subscription refused = list->Add([](const int&) {});
    EXPECT_EQ(before.Added(), 0u) << "a closed list takes no one";
    b.Dispose();
    EXPECT_EQ(before.Added(), 0u) << "ended by the close already";

    auto dropped = Engine::SubscriberList<int>::Create();
    Engine::Subscription kept = dropped->Add([](const int&) {});
    EXPECT_EQ(before.Added(), 1u);
    dropped.reset();
    EXPECT_EQ(before.Added(), 0u) << "a list that goes takes its callbacks with it";
    kept.Dispose();
    EXPECT_EQ(before.Added(), 0u);
}

TEST_F(LiveCountsTest, ARegistrationEndedDuringADispatchIsCountedOnce) {
    const Baseline before;
    auto list = Engine::SubscriberList<int>::Create();
    Engine::Subscription second;
    // The callback captures second by reference and the handle is filled in afterwards, so second
    // is disposed while the dispatch that includes it is under way. Only first is left, hence a
    // count of 1.
    Engine::Subscription first = list->Add([&](const int&) { second.Dispose(); });
    second = list->Add([](const int&) {});
    list->DispatchSnapshot(1);
    EXPECT_EQ(before.Added(), 1u);
    first.Dispose();
    EXPECT_EQ(before.Added(), 0u);
}

TEST_F(LiveCountsTest, ACallbackListCountsOneShotsAsTheyRun) {
    const Baseline before;
    auto list = Engine::CallbackList<>::Create(Log, "test");
    Engine::Subscription once = list->Add([] {});
    Engine::Subscription removedInside;
    // This callback runs before the one it removes. That one then has two reasons to end, the
    // disposal and the one-shot pass, and must still take just one off the count.
    Engine::Subscription remover = list->Add([&] { removedInside.Dispose(); });
    removedInside = list->Add([] {});
    EXPECT_EQ(before.Added(), 3u);
    list->DispatchOnce();
    EXPECT_EQ(before.Added(), 0u) << "each ran once and ended, the removed one too";
    once.Dispose();
    remover.Dispose();
    EXPECT_EQ(before.Added(), 0u);

    Engine::Subscription left = list->Add([] {});
    list.reset();
    EXPECT_EQ(before.Added(), 0u);
}

TEST_F(LiveCountsTest, TheSchedulersFrameSourcesAndTimersAreCounted) {
    const Baseline before;
    const std::size_t timers = Scheduler.PendingTimers();
    Engine::Subscription next = Scheduler.NextFrame([] {});
    Engine::Subscription every = Scheduler.EveryFrame([] {});
    Engine::Subscription after = Scheduler.After(0.5, [] {});
    Engine::Subscription interval = Scheduler.Interval(0.1, [] {});
    // Frame callbacks and timers are tallied apart: NextFrame and EveryFrame make the 2 here,
    // After and Interval the 2 in PendingTimers.
    EXPECT_EQ(before.Added(), 2u);
    EXPECT_EQ(Scheduler.PendingTimers(), timers + 2);
    Loop.Advance(1.0);
    EXPECT_EQ(before.Added(), 1u) << "the next frame's callback ran and ended";
    EXPECT_EQ(Scheduler.PendingTimers(), timers + 1) << "the one-shot fired, the interval runs on";
    interval.Dispose();
    every.Dispose();
    EXPECT_EQ(before.Added(), 0u);
    EXPECT_EQ(Scheduler.PendingTimers(), timers);
}

TEST_F(LiveCountsTest, SceneObjectsCountUntilTheyAreFreedAtTheEndOfTheFrame) {
    const std::size_t before = Engine::SceneObject::LiveInstances();
    Engine::SceneObject& parent = World.CreateObject("Parent");
    World.CreateObject("Child", &parent);
    EXPECT_EQ(Engine::SceneObject::LiveInstances(), before + 2);
    // Destroying the parent takes the child along, so World counts no live objects at once, while
    // the memory of both stays until the frame ends.
    parent.Destroy();
    EXPECT_EQ(World.LiveObjectCount(), 0u);
    EXPECT_EQ(Engine::SceneObject::LiveInstances(), before + 2) << "destroyed, still in memory for this frame";
    Loop.RunFrames(1);
    EXPECT_EQ(Engine::SceneObject::LiveInstances(), before);
}

}  // namespace

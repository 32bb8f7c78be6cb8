/*
 * Pins down which listeners a dispatch reaches and in what order. An event holds a value:
 * Subscribe hands it over at once, SubscribeWithSkip waits for the next Invoke, and a dispatch
 * follows the listener list as it changes. A trigger holds no value and walks the list as it stood
 * when Invoke began. The listeners record what they hear in local vectors, so the expected vectors
 * spell out the exact call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "support/AllocationCounter.h"

namespace {

using Tidewren::Tools::ReactiveEvent;
using Tidewren::Tools::ReactiveTrigger;

TEST(ReactiveEventTest, SubscribeReplaysTheLatestValueAndSkipDoesNot) {
    ReactiveEvent<int> event;
    std::vector<int> seen, skipped;
    Engine::Subscription a = event.Subscribe([&](const int& v) { seen.push_back(v); });
    Engine::Subscription b = event.SubscribeWithSkip([&](const int& v) { skipped.push_back(v); });
    // A default-built event already holds a value, int's 0, so the first subscriber gets a replay
    // before anything is invoked.
    EXPECT_EQ(seen, (std::vector<int>{0}));
    EXPECT_TRUE(skipped.empty());
    event.Invoke(5);
    event.Invoke(5);  // equal values are still delivered
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 5}));
    EXPECT_EQ(skipped, (std::vector<int>{5, 5}));
    event.Invoke(7);
    std::vector<int> late;
    Engine::Subscription c = event.Subscribe([&](const int& v) { late.push_back(v); });
    EXPECT_EQ(late, (std::vector<int>{7}));
}

TEST(ReactiveEventTest, TwoArgumentEventSeedsAndUnpacks) {
    ReactiveEvent<int, std::string> seeded(3, "three");
    std::vector<std::string> seen;
    Engine::Subscription a =
        seeded.Subscribe([&](const int& n, const std::string& s) { seen.push_back(std::to_string(n) + s); });
    seeded.Invoke(4, "four");
    EXPECT_EQ(seen, (std::vector<std::string>{"3three", "4four"}));

    ReactiveEvent<int, std::string> plain;
    Engine::Subscription b =
        plain.Subscribe([&](const int& n, const std::string& s) { seen.push_back(std::to_string(n) + "[" + s + "]"); });
    Engine::Subscription skip = plain.SubscribeWithSkip(nullptr);  // a null action is skipped
    plain.Invoke(1, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"3three", "4four", "0[]", "1[x]"}));
}

TEST(ReactiveEventTest, ListenersAddedDuringADispatchAreReachedByIt) {
    ReactiveEvent<int> event;
    std::vector<std::string> seen;
    // Declared before the listener that captures them by reference. An empty Subscription counts
    // as inactive, which lets the listener add the two only once.
    Engine::Subscription withSkip, withReplay;
    Engine::Subscription first = event.SubscribeWithSkip([&](const int& v) {
        seen.push_back("first " + std::to_string(v));
        if (!withSkip.IsActive()) {
            withSkip = event.SubscribeWithSkip([&](const int& x) { seen.push_back("skip " + std::to_string(x)); });
            // The new value is stored before the listeners run, so this Subscribe replays 3 at
            // once; the running dispatch then reaches both additions, and this one hears 3 twice.
            withReplay = event.Subscribe([&](const int& x) { seen.push_back("replay " + std::to_string(x)); });
        }
    });
    event.Invoke(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 3", "replay 3", "skip 3", "replay 3"}));
}

TEST(ReactiveEventTest, ListenerDisposedBeforeItsTurnIsNotCalled) {
    ReactiveEvent<int> event;
    std::vector<std::string> seen;
    Engine::Subscription later;
    Engine::Subscription first = event.SubscribeWithSkip([&](const int&) {
        seen.push_back("first");
        // Runs again on the second Invoke, so disposing a subscription twice must do no harm.
        later.Dispose();
    });
    later = event.SubscribeWithSkip([&](const int&) { seen.push_back("later"); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "first"}));
}

TEST(ReactiveEventTest, ReentrantInvokeDispatchesTheNewValueFirst) {
    ReactiveEvent<int> event;
    std::vector<std::string> seen;
    Engine::Subscription a = event.SubscribeWithSkip([&](const int& v) {
        seen.push_back("a" + std::to_string(v));
        // The nested Invoke runs to its end before the outer one goes on, so b hears 2 and then 1.
        // The last value heard is not the current one here; Value() is.
        if (v == 1) event.Invoke(2);
    });
    Engine::Subscription b = event.SubscribeWithSkip([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
    EXPECT_EQ(event.Value(), 2);
}

TEST(ReactiveEventTest, DisposedEventReachesNoOne) {
    ReactiveEvent<int> event;
    int calls = 0;
    Engine::Subscription a = event.SubscribeWithSkip([&](const int&) { ++calls; });
    event.Dispose();
    event.Invoke(1);
    // After Dispose a new listener does not even get the replay, and a second Dispose is allowed.
    Engine::Subscription b = event.Subscribe([&](const int&) { ++calls; });
    event.Dispose();
    EXPECT_EQ(calls, 0);
}

TEST(ReactiveTriggerTest, NeverCallsAtSubscriptionAndWalksASnapshot) {
    ReactiveTrigger trigger;
    std::vector<std::string> seen;
    Engine::Subscription second, added;
    Engine::Subscription first = trigger.Subscribe([&] {
        seen.push_back("first");
        // Unlike an event, the trigger still calls second in this round, because the snapshot
        // holds it; from the next Invoke on it is gone.
        second.Dispose();
        if (!added.IsActive()) added = trigger.Subscribe([&] { seen.push_back("added"); });
    });
    second = trigger.Subscribe([&] { seen.push_back("second"); });
    EXPECT_TRUE(seen.empty());
    trigger.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}))
        << "a listener disposed during the dispatch still hears it; one added waits";
    seen.clear();
    trigger.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
    trigger.Dispose();
    seen.clear();
    trigger.Invoke();
    EXPECT_TRUE(seen.empty());
}

TEST(ReactiveEventTest, DispatchWithTenSubscribersAllocatesNothing) {
    ReactiveEvent<int> event;
    ReactiveTrigger trigger;
    std::vector<Engine::Subscription> subscriptions;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        subscriptions.push_back(event.SubscribeWithSkip([&sum](const int& v) { sum += v; }));
        subscriptions.push_back(trigger.Subscribe([&sum] { ++sum; }));
    }
    // Created after the subscriptions, whose own allocations and the growth of the vector would
    // otherwise count.
    Testing::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        event.Invoke(i);
        trigger.Invoke();
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Ten event listeners each add 0 to 99, which is 4950, and ten trigger listeners add 1 in each
    // of 100 rounds: 49500 + 1000 = 50500.
    EXPECT_EQ(sum, 10 * (99 * 100 / 2) + 10 * 100);
}

}  // namespace

/*
 * Records what listeners of the reactive property, dictionary, collection and subject receive, as
 * a list of values or strings, and compares it with the exact expected order. Each listener stays
 * subscribed through a Subscription object that the test holds, so those objects must live until
 * the last change that is to be seen. Several tests change the source from inside a listener or
 * end subscriptions at awkward moments, where the order of delivery matters most.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"

namespace {

TEST(ReactivePropertyTest, ReplaysOnSubscribeAndNotifiesOnlyOnChangeUnlessForced) {
    Engine::ReactiveProperty<int> property(3);
    std::vector<int> seen;
    Engine::Subscription subscription = property.Subscribe([&](const int& v) { seen.push_back(v); });
    property.SetValue(3);  // unchanged: silent
    property.SetValue(4);
    property.SetValueAndForceNotify(4);
    Engine::Subscription skipping = property.SubscribeWithSkip([&](const int& v) { seen.push_back(100 + v); });
    property.SetValue(5);
    // The 3 is the replay on subscribing, the first 4 a change and the second 4 the forced notice.
    // The skipping listener joins while the value is 4, hears nothing of it, and adds 105 after
    // the first listener's 5.
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 4, 5, 105}));
    EXPECT_EQ(property.Value(), 5);
}

TEST(ReactivePropertyTest, NestedSetRunsFirstAndEachListenerGetsItsDispatchsValue) {
    Engine::ReactiveProperty<int> property;
    std::vector<std::string> seen;
    Engine::Subscription first = property.SubscribeWithSkip([&](const int& v) {
        seen.push_back("a" + std::to_string(v));
        // The condition lets the nested set happen once; the dispatch of 2 does not set again.
        if (v == 1) property.SetValue(2);
    });
    Engine::Subscription second = property.SubscribeWithSkip([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
    property.SetValue(1);
    // The set to 2 runs its whole dispatch inside the first listener's call for 1, so the second
    // listener hears 2 before 1. Its last notice is therefore older than the value the property
    // holds.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactivePropertyTest, DisposeEndsSubscriptionsAndSubscriptionsOutliveTheSource) {
    Engine::Subscription survivor;
    int calls = 0;
    {
        Engine::ReactiveProperty<int> property;
        survivor = property.SubscribeWithSkip([&](const int&) { ++calls; });
        property.Dispose();
        property.SetValue(9);
        // Subscribe would normally replay the value at once; after Dispose it neither calls the
        // listener nor gives an active subscription.
        Engine::Subscription late = property.Subscribe([&](const int&) { ++calls; });
        EXPECT_FALSE(late.IsActive());
    }
    // The property is already destroyed here, so ending the subscription must not depend on it,
    // and doing so twice must be harmless.
    survivor.Dispose();
    survivor.Dispose();
    EXPECT_EQ(calls, 0);
}

TEST(ReactiveDictionaryTest, KeepsInsertionOrderAndNotifiesAddReplaceRemove) {
    Engine::ReactiveDictionary<std::string, int> dictionary;
    std::vector<std::string> events;
    Engine::Subscription added = dictionary.ObserveAdd(
        [&](const std::string& k, const int& v) { events.push_back("add " + k + "=" + std::to_string(v)); });
    Engine::Subscription replaced = dictionary.ObserveReplace([&](const auto& r) {
        events.push_back("replace " + r.Key + " " + std::to_string(r.OldValue) + "->" + std::to_string(r.NewValue));
    });
    Engine::Subscription removed = dictionary.ObserveRemove(
        [&](const std::string& k, const int&) { events.push_back("remove " + k); });

    dictionary.Set("zeta", 1);
    dictionary.Set("alpha", 2);
    dictionary.Set("zeta", 3);
    dictionary.Set("zeta", 3);  // an equal assignment is still a replacement
    EXPECT_FALSE(dictionary.TryAdd("alpha", 9));
    EXPECT_TRUE(dictionary.TryAdd("mid", 4));
    EXPECT_TRUE(dictionary.Remove("alpha"));
    EXPECT_FALSE(dictionary.Remove("alpha"));

    EXPECT_EQ(events, (std::vector<std::string>{"add zeta=1", "add alpha=2", "replace zeta 1->3", "replace zeta 3->3",
                                                "add mid=4", "remove alpha"}));
    ASSERT_EQ(dictionary.Count(), 2u);
    // Replacing the value of zeta kept its place at the front, and removing alpha closed the gap
    // without reordering the rest.
    EXPECT_EQ(dictionary.Items()[0].first, "zeta");
    EXPECT_EQ(dictionary.Items()[1].first, "mid");
    EXPECT_EQ(dictionary.Get("zeta"), 3);
    EXPECT_EQ(dictionary.TryGet("alpha"), nullptr);
}

TEST(ReactiveCollectionTest, NotifiesAddAndRemoveWithIndices) {
    Engine::ReactiveCollection<std::string> collection;
    std::vector<std::string> events;
    Engine::Subscription added = collection.ObserveAdd(
        [&](const std::size_t& i, const std::string& v) { events.push_back("+" + std::to_string(i) + v); });
    Engine::Subscription removed = collection.ObserveRemove(
        [&](const std::size_t& i, const std::string& v) { events.push_back("-" + std::to_string(i) + v); });
    collection.Add("cow");
    collection.Add("fox");
    collection.Insert(0, "pig");
    EXPECT_TRUE(collection.Remove("cow"));
    EXPECT_FALSE(collection.Remove("cat"));
    collection.Clear();
    // Inserting pig at 0 moves cow to 1 and fox to 2, hence -1cow. Clear then removes from the
    // back, so each reported index is the item's place at the moment it goes: fox at 1, pig at 0.
    // The failed removal of cat reports nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"+0cow", "+1fox", "+0pig", "-1cow", "-1fox", "-0pig"}));
    EXPECT_EQ(collection.Count(), 0u);
}

TEST(SubjectTest, GrowingAndSnapshotDispatchDifferOnMidDispatchChanges) {
    // Listener "first" adds a new listener and removes "second" during the dispatch.
    struct Case {
        bool Snapshot;
        std::vector<std::string> FirstRound;
        std::vector<std::string> SecondRound;
    };
    // With OnNext, a listener added during the dispatch is still reached and one removed is
    // skipped. With OnNextSnapshot the listeners are fixed at the start, so second hears the first
    // round although it has just been disposed, and added waits for the next round.
    const Case cases[] = {
        {false, {"first", "added"}, {"first", "added"}},
        {true, {"first", "second"}, {"first", "added"}},
    };
    for (const auto& c : cases) {
        Engine::Subject<int> subject;
        std::vector<std::string> seen;
        // Declared before the first listener is subscribed, because that listener captures both by
        // reference and assigns or disposes them while it runs.
        Engine::Subscription second;
        Engine::Subscription added;
        Engine::Subscription first = subject.Subscribe([&](const int&) {
            seen.push_back("first");
            // Subscribes in the first round only; by the second round added is active.
            if (!added.IsActive()) added = subject.Subscribe([&](const int&) { seen.push_back("added"); });
            second.Dispose();
        });
        second = subject.Subscribe([&](const int&) { seen.push_back("second"); });
        auto raise = [&] { c.Snapshot ? subject.OnNextSnapshot(1) : subject.OnNext(1); };
        raise();
        EXPECT_EQ(seen, c.FirstRound) << (c.Snapshot ? "snapshot" : "growing");
        seen.clear();
        raise();
        EXPECT_EQ(seen, c.SecondRound) << (c.Snapshot ? "snapshot" : "growing");
    }
}

}  // namespace

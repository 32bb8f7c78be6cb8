/*
 * Checks that an ad event calls its handlers in the order they were added, keeps no past raises,
 * and lets go of handlers one by one or all together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdEvent.h"

namespace {

TEST(AdEventTest, HandlersHearEachRaiseInTheOrderTheyWereAdded) {
    Tidewren_Ads::AdEvent<bool> event;
    event.Raise(true);  // nobody yet: nothing happens, nothing is kept
    std::vector<std::string> heard;
    Engine::Subscription first =
        event.Add([&](bool value) { heard.push_back(value ? "first true" : "first false"); });
    Engine::Subscription second =
        event.Add([&](bool value) { heard.push_back(value ? "second true" : "second false"); });
    EXPECT_TRUE(heard.empty());
    event.Raise(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"first false", "second false"}));
}

TEST(AdEventTest, DisposingAHandleRemovesItsHandlerAndDisposingTheEventRemovesAll) {
    Tidewren_Ads::AdEvent<> event;
    int first = 0;
    int second = 0;
    Engine::Subscription one = event.Add([&] { ++first; });
    Engine::Subscription two = event.Add([&] { ++second; });
    // Only the first handle is disposed, so the raise must reach the second handler alone and
    // leave a count of 1.
    one.Dispose();
    event.Raise();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(event.HandlerCount(), 1u);

    event.Dispose();
    event.Raise();
    // The count stays at 1 from the earlier raise, which shows that raising a disposed event is
    // allowed and reaches nobody.
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(event.Add([&] { ++first; }).IsActive()) << "a disposed event takes no handler";
}

}  // namespace

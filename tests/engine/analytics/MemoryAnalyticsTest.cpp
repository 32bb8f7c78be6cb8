/*
 * Checks MemoryAnalytics, which keeps reported events in memory and counts how many of them a send
 * has covered.
 */
#include <gtest/gtest.h>

#include "engine/analytics/MemoryAnalytics.h"
#include "support/LoopFixture.h"

namespace {

using Engine::AnalyticsParameters;

class MemoryAnalyticsTest : public Testing::LoopFixture {};

TEST_F(MemoryAnalyticsTest, KeepsACopyOfEachEventAndHowFarSendingWent) {
    Engine::MemoryAnalytics analytics(Loop.Time());
    AnalyticsParameters eventData{{"level_number", 1}};
    Loop.RunFrames(3);
    analytics.ReportEvent("level_start", eventData);
    // The stored event must not change with the caller's map.
    eventData.Clear();
    analytics.SendEvents();
    analytics.ReportEvent("zone_unlock", AnalyticsParameters{{"zone_id", std::uint64_t{2}}});

    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"level_start", "zone_unlock"}));
    EXPECT_EQ(analytics.Events()[0].Parameters, (AnalyticsParameters{{"level_number", 1}}));
    // No frame runs after the report, so the current time is still the event's time.
    EXPECT_EQ(analytics.Events()[0].Time, Loop.Time().Time);
    EXPECT_EQ(analytics.SentCount(), 1u) << "the second waits for a send";
    EXPECT_EQ(analytics.SendCalls(), 1);
}

}  // namespace

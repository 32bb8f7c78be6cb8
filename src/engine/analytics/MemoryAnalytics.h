#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/analytics/IAnalytics.h"
#include "engine/time/FrameTime.h"

namespace Engine {

// One event as it was reported: its own copy of the parameters and the game
// time of the report.
struct ReportedAnalyticsEvent {
    std::string Name;
    AnalyticsParameters Parameters;
    Ticks Time = 0;
};

// Analytics kept in memory, for tests: every event reported, in order, and
// how far sending has gone.
class MemoryAnalytics final : public IAnalytics {
public:
    // `time` is the loop's frame clock (Scheduler::Time()), read at each report.
    explicit MemoryAnalytics(const FrameTime& time) : _time(time) {}

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void SendEvents() override;

    const std::vector<ReportedAnalyticsEvent>& Events() const { return _events; }
    // The names of Events(), for compact checks of the order.
    std::vector<std::string> Names() const;
    // Events()[0 .. SentCount()) have been sent; the rest are buffered.
    std::size_t SentCount() const { return _sentCount; }
    int SendCalls() const { return _sendCalls; }

private:
    const FrameTime& _time;
    std::vector<ReportedAnalyticsEvent> _events;
    std::size_t _sentCount = 0;
    int _sendCalls = 0;
};

}  // namespace Engine

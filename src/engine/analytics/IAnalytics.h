#pragma once

#include <string_view>

#include "engine/analytics/AnalyticsParameters.h"

namespace Engine {

// The event-reporting analytics service, as the game uses it: named events
// with their parameters, buffered until the game asks for them to be sent.
// Delivery is the service's own business: a failure to deliver stays inside
// it (logged by it), and the game never hears of one. Main thread only.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // Buffers one event. The parameters are copied before this returns, so
    // the caller may clear and refill its dictionary at once.
    virtual void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    // Sends every event buffered so far, now.
    virtual void SendEvents() = 0;
};

}  // namespace Engine

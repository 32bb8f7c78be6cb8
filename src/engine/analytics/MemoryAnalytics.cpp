/*
 * Appends each report to a list that sending leaves in place.
 */
#include "engine/analytics/MemoryAnalytics.h"

namespace Engine {

void MemoryAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    _events.push_back({std::string(name), parameters, _time.Time});
}

void MemoryAnalytics::SendEvents() {
    ++_sendCalls;
    // Sending only moves this mark to the end, so sent events stay readable.
    _sentCount = _events.size();
}

std::vector<std::string> MemoryAnalytics::Names() const {
    std::vector<std::string> names;
    names.reserve(_events.size());
    for (const auto& event : _events) names.push_back(event.Name);
    return names;
}

}  // namespace Engine

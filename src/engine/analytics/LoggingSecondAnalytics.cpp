/*
 * Logs and counts each start, and does nothing else.
 */
#include "engine/analytics/LoggingSecondAnalytics.h"

namespace Engine {

void LoggingSecondAnalytics::Initialize() {
    ++_initializeCount;
    _log.Debug("Second analytics service initialized");
}

}  // namespace Engine

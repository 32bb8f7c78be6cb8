#pragma once

#include "engine/analytics/ISecondAnalytics.h"
#include "engine/core/ILog.h"

namespace Engine {

// The second analytics service of desktop and headless builds: there is no
// service behind it, so starting it only writes a debug line and is counted.
class LoggingSecondAnalytics final : public ISecondAnalytics {
public:
    explicit LoggingSecondAnalytics(ILog& log) : _log(log) {}

    void Initialize() override;

    int InitializeCount() const { return _initializeCount; }

private:
    ILog& _log;
    int _initializeCount = 0;
};

}  // namespace Engine

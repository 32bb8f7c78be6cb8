#pragma once

#include <memory>
#include <string>
#include <vector>

#include <spdlog/logger.h>

#include "engine/core/ILog.h"

namespace Engine {

// The log on spdlog: every message goes to each of the given sinks.
class SpdLog : public ILog {
public:
    explicit SpdLog(std::vector<spdlog::sink_ptr> sinks, LogLevel minimum = LogLevel::Info);
    void Write(LogLevel level, std::string_view message) override;

private:
    std::shared_ptr<spdlog::logger> _logger;
};

// The log of the executables: stderr, "[time] [level] message".
std::unique_ptr<ILog> CreateStderrLog(LogLevel minimum = LogLevel::Info);
// The log of an app with no terminal: Android's log ("heapfield" tag,
// `adb logcat -s heapfield`), elsewhere stderr as above.
std::unique_ptr<ILog> CreateSystemLog(LogLevel minimum = LogLevel::Info);

}  // namespace Engine

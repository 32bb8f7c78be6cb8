/*
 * Writes the engine's log through an spdlog logger, translating the levels on the way. The create
 * functions differ only in the sink and the line pattern they choose.
 */
#include "engine/core/SpdLog.h"

#include <spdlog/sinks/stdout_sinks.h>
#if defined(__ANDROID__)
#include <spdlog/sinks/android_sink.h>
#endif

namespace Engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only by a value outside the enum, which is logged as an error.
    return spdlog::level::err;
}

}  // namespace

SpdLog::SpdLog(std::vector<spdlog::sink_ptr> sinks, LogLevel minimum)
    : _logger(std::make_shared<spdlog::logger>("heapfield", sinks.begin(), sinks.end())) {
    _logger->set_level(ToSpd(minimum));
    // Warnings and errors are flushed at once; lower levels may wait in a buffer.
    _logger->flush_on(spdlog::level::warn);
}

void SpdLog::Write(LogLevel level, std::string_view message) {
    // The message is passed as an argument, not as the format, so braces in it are written as they
    // are.
    _logger->log(ToSpd(level), "{}", message);
}

std::unique_ptr<ILog> CreateStderrLog(LogLevel minimum) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    sink->set_pattern("[%H:%M:%S.%e] [%l] %v");
    return std::make_unique<SpdLog>(std::vector<spdlog::sink_ptr>{sink}, minimum);
}

std::unique_ptr<ILog> CreateSystemLog(LogLevel minimum) {
#if defined(__ANDROID__)
    auto sink = std::make_shared<spdlog::sinks::android_sink_mt>("heapfield");
    // Only the text, since Android's log adds time, level and tag itself.
    sink->set_pattern("%v");
    return std::make_unique<SpdLog>(std::vector<spdlog::sink_ptr>{sink}, minimum);
#else
    return CreateStderrLog(minimum);
#endif
}

}  // namespace Engine

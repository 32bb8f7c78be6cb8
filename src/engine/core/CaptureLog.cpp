/*
 * Keeps log messages in memory by writing them through a real spdlog logger into a sink of its
 * own. The log and the logger share that sink: writes go in through the logger, while queries read
 * the sink directly.
 */
#include "engine/core/CaptureLog.h"

#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "engine/core/SpdLog.h"

namespace Engine {

class CaptureLog::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogEntry> Entries() {
        // The base sink holds this same mutex while it calls sink_it_, so reading waits for a
        // running write. The caller gets a copy that later writes do not touch.
        std::lock_guard lock(mutex_);
        return _entries;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        _entries.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Runs with the mutex already held, so it must not lock again. The payload is only a view
        // into the message, hence the copy.
        _entries.push_back({ToLevel(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    static LogLevel ToLevel(spdlog::level::level_enum level) {
        switch (level) {
            case spdlog::level::trace:
            case spdlog::level::debug: return LogLevel::Debug;
            case spdlog::level::info: return LogLevel::Info;
            case spdlog::level::warn: return LogLevel::Warning;
            // Takes critical as well as err, as the engine has no higher level.
            default: return LogLevel::Error;
        }
    }
    std::vector<LogEntry> _entries;
};

// The minimum is Debug so that the logger drops none of the engine's levels.
CaptureLog::CaptureLog()
    : _sink(std::make_shared<Sink>()),
      _log(std::make_unique<SpdLog>(std::vector<spdlog::sink_ptr>{_sink}, LogLevel::Debug)) {}

CaptureLog::~CaptureLog() = default;

void CaptureLog::Write(LogLevel level, std::string_view message) { _log->Write(level, message); }

std::vector<LogEntry> CaptureLog::Entries() const { return _sink->Entries(); }

int CaptureLog::Count(LogLevel level, std::string_view text) const {
    int count = 0;
    for (const auto& entry : _sink->Entries()) {
        // An empty text is found in every message, so it counts all entries at the level.
        if (entry.Level == level && entry.Message.find(text) != std::string::npos) ++count;
    }
    return count;
}

bool CaptureLog::Contains(std::string_view text) const {
    for (const auto& entry : _sink->Entries()) {
        if (entry.Message.find(text) != std::string::npos) return true;
    }
    return false;
}

void CaptureLog::Clear() { _sink->Clear(); }

}  // namespace Engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ILog.h"

namespace Engine {

struct LogEntry {
    LogLevel Level;
    std::string Message;
};

// A log that keeps every message in memory (through an spdlog sink), for tests
// and tools that check exactly what was written.
class CaptureLog : public ILog {
public:
    CaptureLog();
    ~CaptureLog() override;
    void Write(LogLevel level, std::string_view message) override;

    std::vector<LogEntry> Entries() const;
    // How many messages at `level` contain `text`.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> _sink;
    std::unique_ptr<ILog> _log;
};

}  // namespace Engine

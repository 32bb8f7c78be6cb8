#pragma once

#include <string_view>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The game's log. It is handed to whoever needs it, never reached through a
// global, so tests can capture exactly what a piece of code wrote.
// Implementations are safe to call from any thread.
class ILog {
public:
    virtual ~ILog() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;

    void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }
};

}  // namespace Engine

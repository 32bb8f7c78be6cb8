#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/ILog.h"

namespace Engine {

// Runs a callback the loop (or any dispatcher) invokes on behalf of game code.
// An exception is written to the log with `what` naming the callback's kind,
// and never leaves: one faulty listener must not stop the frame.
template <class F>
void Guarded(ILog& log, std::string_view what, F&& callback) noexcept {
    try {
        callback();
    } catch (const std::exception& error) {
        try {
            log.Error(std::string(what) + " threw: " + error.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            log.Error(std::string(what) + " threw a non-standard exception");
        } catch (...) {
        }
    }
}

}  // namespace Engine

#pragma once

#include <functional>
#include <ostream>

#include "app/HeadlessRun.h"

namespace Heapfield {

// Plays the game in a window on the wall clock, rendering every frame, until
// the window closes (or --seconds of game time pass, or a stop signal). F3
// shows the frame time and draw counts in the title bar. --screenshot writes
// the last frame.
RunResult RunWindow(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                    std::ostream& summaryOut, const std::function<bool()>& stopRequested);

}  // namespace Heapfield

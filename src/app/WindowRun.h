#pragma once

#include <functional>
#include <ostream>

#include "app/HeadlessRun.h"

namespace Heapfield {

// Plays the game in a window on the wall clock, rendering every frame, until
// the window closes (or --seconds of game time pass, or a stop signal). The
// game stays at most two frames ahead of the GPU, and frames are capped at
// --max-fps where the swap does not wait for the display; no frame waits for
// the worker. F3 shows the frame times, the frames in flight and the draw
// counts in a panel. --screenshot writes the last frame; --summary adds a
// "window" object (WindowRunReport).
RunResult RunWindow(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                    std::ostream& summaryOut, const std::function<bool()>& stopRequested);

}  // namespace Heapfield

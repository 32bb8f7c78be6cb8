#pragma once

#include <functional>
#include <ostream>

#include "app/LaunchOptions.h"
#include "app/RunSummary.h"
#include "engine/core/AppInfo.h"
#include "engine/core/ILog.h"
#include "engine/time/FrameTime.h"
#include "game/GameEntity.h"

namespace Heapfield {

struct RunResult {
    int ExitCode = 0;
};

// Plays the game on the simulated clock with no window. With --seconds it runs
// exactly that much simulated time as fast as it can; without, it keeps pace
// with the wall clock until `stopRequested` answers true (SIGINT, SIGTERM).
// Either way it ends with a real quit. With --screenshot the last frame, and
// only it, is rendered offscreen and written as a PNG. With --summary one
// JSON line goes to `summaryOut`.
RunResult RunHeadless(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                      std::ostream& summaryOut, const std::function<bool()>& stopRequested);

}  // namespace Heapfield

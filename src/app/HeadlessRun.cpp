#include "app/HeadlessRun.h"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/async/Worker.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/DataFolder.h"

namespace Heapfield {
namespace {

nlohmann::ordered_json Summary(const Engine::AppInfo& app, const LaunchOptions& options,
                               const Engine::FrameTime& time) {
    nlohmann::ordered_json summary;
    summary["version"] = app.Version;
    summary["seed"] = options.Seed;
    summary["frames"] = time.FrameCount;
    summary["fixedSteps"] = time.FixedStepCount;
    summary["simSeconds"] = time.TimeSeconds();
    return summary;
}

}  // namespace

RunResult RunHeadless(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                      std::ostream& summaryOut, const std::function<bool()>& stopRequested) {
    const auto dataFolder = Engine::PrepareDataFolder(options.DataDir);

    Engine::LoopSettings settings;
    settings.HeadlessFps = options.Fps;
    Engine::MainLoop loop(log, settings);
    // Declared after the loop: it finishes its jobs before the loop goes.
    Engine::Worker worker(loop.GetScheduler());
    loop.Hooks().WaitForBackgroundWork = [&worker] { worker.WaitIdle(); };
    log.Info("Heapfield " + app.Version + " headless at " + std::to_string(options.Fps) + " fps, data in " +
             dataFolder.string());

    if (options.Seconds) {
        const Engine::Ticks end = Engine::SecondsToTicks(*options.Seconds);
        for (std::int64_t n = 1; loop.SimulatedTime(n) <= end && !stopRequested(); ++n) loop.RunFrames(1);
    } else {
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t n = 1; !stopRequested(); ++n) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(loop.SimulatedTime(n)));
            loop.RunFrames(1);
        }
    }
    loop.Quit();

    const auto& time = loop.Time();
    log.Info("Quit after " + std::to_string(time.FrameCount) + " frames");
    if (options.Summary) summaryOut << Summary(app, options, time).dump() << std::endl;
    return {0};
}

}  // namespace Heapfield

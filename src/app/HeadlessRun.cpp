#include "app/HeadlessRun.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/GameSession.h"
#include "app/Autoplayer.h"
#include "app/LevelLog.h"
#include "app/RecordAndReplay.h"
#include "app/ScreenCapture.h"
#include "content/ResourceTypeNames.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/SceneObject.h"

namespace Heapfield {

RunResult RunHeadless(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                      std::ostream& summaryOut, const std::function<bool()>& stopRequested) {
    GameSession session(options, app, log);
    session.StartGame(options.ContentDir, app.Version);
    Engine::MainLoop& loop = session.Loop();
    Engine::InputScript script;
    if (options.InputScript) script = ReadInputScript(*options.InputScript);
    RecordAndReplay recordAndReplay(options, session);
    std::unique_ptr<Autoplayer> autoplayer;
    if (options.Autoplay) autoplayer = std::make_unique<Autoplayer>(session, log, options.AutoplayAds);
    const glm::vec2 screen(static_cast<float>(options.WindowWidth), static_cast<float>(options.WindowHeight));
    loop.Hooks().PollInput = [&session, &script, &loop, &recordAndReplay, &autoplayer, screen] {
        session.Input().Clear();
        script.PushFrame(loop.Time().FrameCount, session.Input());
        recordAndReplay.BeforeUi(session.Input());
        session.ProcessInput(screen);
        if (autoplayer) autoplayer->Steer();
        recordAndReplay.AfterUi();
    };
    LevelLog levels;
    const auto stop = [&] {
        if (const Tidewren::GameEntity* game = session.Game()) levels.Watch(*game, loop.Time());
        // Stopped as the next level begins, so that the save has moved on.
        const bool enoughLevels = options.Levels && levels.BegunLevels() > static_cast<std::size_t>(*options.Levels);
        return stopRequested() || (autoplayer && autoplayer->HasFailed()) || enoughLevels;
    };
    std::unique_ptr<ScreenCapture> capture;
    if (options.Screenshot) {
        capture = std::make_unique<ScreenCapture>(session, log, options.WindowWidth, options.WindowHeight);
    }
    log.Info("headless at " + std::to_string(options.Fps) + " fps");

    if (options.Seconds) {
        const Engine::Ticks end = Engine::SecondsToTicks(*options.Seconds);
        for (std::int64_t n = 1; loop.SimulatedTime(n) <= end && !stop(); ++n) {
            const bool last = loop.SimulatedTime(n + 1) > end;
            if (last && capture) loop.RequestRender();
            loop.RunFrames(1);
        }
    } else {
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t n = 1; !stop(); ++n) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(loop.SimulatedTime(n)));
            loop.RunFrames(1);
        }
        // Stopped by a signal: the frame that was running is the last; draw it now.
        if (capture) capture->RenderNow();
    }
    loop.Quit();

    const auto& time = loop.Time();
    log.Info("Quit after " + std::to_string(time.FrameCount) + " frames");
    int exitCode = 0;
    if (!recordAndReplay.Finish(log)) exitCode = 1;
    if (capture && !capture->Write(*options.Screenshot)) exitCode = 1;
    if (autoplayer && autoplayer->HasFailed()) exitCode = 1;
    // The quit save has logged its outcome; progress it did not keep fails the run.
    if (const Tidewren::GameEntity* game = session.Game(); game != nullptr && game->QuitSaveFailed()) exitCode = 1;
    if (options.Summary) {
        nlohmann::ordered_json summary = RunSummary(app, options, time, session.Game());
        summary["levels"] = levels.Summary();
        if (autoplayer && autoplayer->HasFailed()) summary["autoplayFailure"] = *autoplayer->Failure();
        summaryOut << summary.dump() << std::endl;
    }
    return {exitCode};
}

}  // namespace Heapfield

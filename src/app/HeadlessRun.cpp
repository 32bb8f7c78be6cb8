/*
 * Plays one headless run from session start to exit code. The session's game is started first,
 * then a hook is set on its loop that feeds each frame's input, and the frames are run one at a
 * time. Before a frame, the stop check also lets the level log, the pace report and the soak
 * sampler look at the game. After the last frame the loop quits, and only then are the recording,
 * the screenshot, the reports and the summary finished. The helpers given the session are declared
 * after it, so they are destroyed before it.
 */
#include "app/HeadlessRun.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "app/GameSession.h"
#include "app/Autoplayer.h"
#include "app/ContentReload.h"
#include "app/LevelLog.h"
#include "app/PaceReport.h"
#include "app/RecordAndReplay.h"
#include "app/RunProgressFile.h"
#include "app/ScreenCapture.h"
#include "app/StartupWatch.h"
#include "app/SoakReport.h"
#include "app/SoakSampler.h"
#include "content/ResourceTypeNames.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/ProcessClock.h"
#include "engine/scene/SceneObject.h"

namespace Heapfield {

namespace {

// Writes the soak's table and verdict to `file` and logs the faults; false
// when the soak failed or the file could not be written.
bool WriteSoak(const SoakSampler& soak, const SoakRules& rules, const std::filesystem::path& file, Engine::ILog& log) {
    const SoakVerdict verdict = JudgeSoak(soak.Samples(), rules);
    std::ofstream out(file);
    WriteSoakReport(out, soak.Samples(), rules, verdict);
    out.close();
    // Tested after close(), so a failed open, a failed write and a failed final flush all end up
    // here. The soak's own faults are then not logged.
    if (!out) {
        log.Error("the soak report could not be written to " + file.string());
        return false;
    }
    for (const std::string& fault : verdict.Faults) log.Error("soak: " + fault);
    // The slope is dereferenced without a check, so JudgeSoak must set SlopeTooSteep only together
    // with a slope.
    if (verdict.SlopeTooSteep) log.Error("soak: resident memory grows by " + std::to_string(*verdict.SlopeMbPerLevel) + " MB per level");
    return verdict.Passed();
}

}  // namespace

RunResult RunHeadless(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                      std::ostream& summaryOut, const std::function<bool()>& stopRequested) {
    GameSession session(options, app, log);
    session.StartGame(options.ContentDir, app.Version);
    std::unique_ptr<ContentReload> reload;
    if (options.WatchContent) reload = std::make_unique<ContentReload>(session, options.ContentDir);
    Engine::MainLoop& loop = session.Loop();
    Engine::InputScript script;
    if (options.InputScript) script = ReadInputScript(*options.InputScript);
    RecordAndReplay recordAndReplay(options, session);
    std::unique_ptr<Autoplayer> autoplayer;
    if (options.Autoplay) autoplayer = std::make_unique<Autoplayer>(session, log, options.AutoplayAds);
    const glm::vec2 screen(static_cast<float>(options.WindowWidth), static_cast<float>(options.WindowHeight));
    // The order matters. Last frame's events are cleared before the script adds those for this
    // FrameCount, and replay gets its turn before the UI reads the queue. The autoplayer steers
    // after the UI has handled the input, and AfterUi comes last, when both have acted. The hook
    // refers to locals of this function, so no frame may run once they are gone.
    loop.Hooks().PollInput = [&session, &script, &loop, &recordAndReplay, &autoplayer, screen] {
        session.Input().Clear();
        script.PushFrame(loop.Time().FrameCount, session.Input());
        recordAndReplay.BeforeUi(session.Input());
        session.ProcessInput(screen);
        if (autoplayer) autoplayer->Steer();
        recordAndReplay.AfterUi();
    };
    LevelLog levels;
    PaceReport pace;
    std::unique_ptr<SoakSampler> soak;
    if (options.SoakReport) {
        soak = std::make_unique<SoakSampler>(session.World(), loop.GetScheduler(), session.Tweens(),
                                             static_cast<std::size_t>(options.Levels.value_or(0)));
    }
    // Called before a frame, so it sees the state the previous frame left; the first call sees the
    // game as StartGame left it.
    const auto stop = [&] {
        if (const Tidewren::GameEntity* game = session.Game()) {
            levels.Watch(*game, loop.Time());
            if (options.PaceReport) pace.Watch(*game, loop.Time());
            if (soak) soak->Watch(*game, loop.Time());
        }
        // Stopped as the next level begins, so that the save has moved on.
        const bool enoughLevels = options.Levels && levels.BegunLevels() > static_cast<std::size_t>(*options.Levels);
        // The count comes from the log, so the log is watched first. With --levels 2 the run goes
        // on while two levels have begun, and stops once the third makes it 3 > 2.
        return stopRequested() || (autoplayer && autoplayer->HasFailed()) || enoughLevels;
    };
    std::unique_ptr<ScreenCapture> capture;
    if (options.Screenshot) {
        capture = std::make_unique<ScreenCapture>(session, log, options.WindowWidth, options.WindowHeight);
    }
    std::unique_ptr<RunProgressFile> progress;
    if (options.ProgressFile) {
        progress = std::make_unique<RunProgressFile>(*options.ProgressFile, loop);
        // The game gets a plain pointer while this function keeps the ownership, so the pointer
        // has to be taken back before `progress` is destroyed.
        if (Tidewren::GameEntity* game = session.Game()) game->WatchSaves(progress.get());
    }
    const auto frameDone = [&progress] {
        if (progress) progress->FrameDone();
    };
    log.Info("headless at " + std::to_string(options.Fps) + " fps");
    // Wall-clock figures go to the log only: the summary repeats frame for frame.
    StartupWatch startup;
    // One frame per call, so that the stop check and the progress file get their turn between
    // frames.
    const auto runFrame = [&loop, &startup, &session] {
        loop.RunFrames(1);
        if (!startup.Done()) startup.AfterFrame(session.Game(), Engine::SinceProcessStart());
    };

    if (options.Seconds) {
        const Engine::Ticks end = Engine::SecondsToTicks(*options.Seconds);
        // The end is inclusive: if SimulatedTime(60) equals it exactly, frame 60 still runs, and
        // it is the last because frame 61 would lie beyond. The time is tested first, so stop() is
        // not called past the end.
        for (std::int64_t n = 1; loop.SimulatedTime(n) <= end && !stop(); ++n) {
            // The last frame has to be known before it runs, since the render is requested ahead
            // of it.
            const bool last = loop.SimulatedTime(n + 1) > end;
            if (last && capture) loop.RequestRender();
            runFrame();
            frameDone();
        }
    } else {
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t n = 1; !stop(); ++n) {
            // Each deadline is counted from the common start, not from the previous frame, so
            // delays do not add up: after a slow frame the next ones run without sleeping until
            // they have caught up.
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(loop.SimulatedTime(n)));
            runFrame();
            frameDone();
        }
        // Stopped by a signal: the frame that was running is the last; draw it now.
        if (capture) capture->RenderNow();
    }
    loop.Quit();
    // Comes after Quit, so that the watcher is still in place while the loop quits.
    if (Tidewren::GameEntity* game = session.Game(); game != nullptr && progress) game->WatchSaves(nullptr);

    const auto& time = loop.Time();
    log.Info("Quit after " + std::to_string(time.FrameCount) + " frames");
    log.Info(startup.LogLine());
    int exitCode = 0;
    // From here a failure only sets the exit code and the remaining steps still run, so one failed
    // output does not cost the others.
    if (!recordAndReplay.Finish(log)) exitCode = 1;
    if (capture && !capture->Write(*options.Screenshot)) exitCode = 1;
    if (autoplayer && autoplayer->HasFailed()) exitCode = 1;
    // The quit save has logged its outcome; progress it did not keep fails the run.
    if (const Tidewren::GameEntity* game = session.Game(); game != nullptr && game->QuitSaveFailed()) exitCode = 1;
    if (soak) {
        const SoakRules rules = SoakRulesFor(static_cast<std::size_t>(options.Levels.value_or(0)),
                                             session.Content().LevelDataChain.size());
        if (!WriteSoak(*soak, rules, *options.SoakReport, log)) exitCode = 1;
    }
    if (options.PaceReport) {
        // An error value means the write failed. The table is printed in that case too.
        if (auto error = Engine::WriteFileAtomically(*options.PaceReport, pace.Json().dump(2) + "\n")) {
            log.Error("the pace report could not be written: " + *error);
            exitCode = 1;
        }
        summaryOut << pace.Table() << std::flush;
    }
    if (options.Summary) {
        nlohmann::ordered_json summary = RunSummary(app, options, time, session.Game());
        summary["levels"] = levels.Summary();
        if (autoplayer && autoplayer->HasFailed()) summary["autoplayFailure"] = *autoplayer->Failure();
        if (reload) {
            summary["contentWatch"] = {{"checks", reload->Watch().ChecksDone()},
                                       {"faults", reload->Watch().Faults()}};
        }
        summaryOut << summary.dump() << std::endl;
    }
    return {exitCode};
}

}  // namespace Heapfield

#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/Autoplayer.h"
#include "app/ContentReload.h"
#include "app/FrameMeter.h"
#include "app/PictureHold.h"
#include "app/GameSession.h"
#include "app/RecordAndReplay.h"
#include "app/StartupWatch.h"
#include "app/WindowRunReport.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SdlMixer.h"
#include "engine/haptics/SdlHaptics.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/FrameCap.h"
#include "engine/platform/ProcessClock.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRoot.h"

namespace Heapfield {
namespace {

// After handing the GL a frame the game waits for the one before it, so it
// is never more than two frames ahead of what the GPU has drawn.
constexpr int MaxUnfinishedFrames = 1;

// Whether the frame just run was one of play: not paused, not in the
// background, a level built, and past its change. A change lasts from the
// new level's creation through its build and the first frame it is drawn,
// and the frames after that wait for the GL to finish drawing it (the
// first draw of a level compiles the driver's shaders for it).
class PlayWatch {
public:
    bool InPlay(const Tidewren::GameEntity* game, const Engine::MainLoop& loop) {
        const Tidewren::LevelEntity* level = game != nullptr && game->IsBuilt() ? game->CurrentLevel() : nullptr;
        if (level != _level || level == nullptr || !level->IsBuilt()) _framesDrawn = 0;
        _level = level;
        if (level == nullptr || !level->IsBuilt()) return false;
        if (_framesDrawn <= MaxUnfinishedFrames) {
            ++_framesDrawn;
            return false;
        }
        return !loop.IsPaused();
    }

private:
    const Tidewren::LevelEntity* _level = nullptr;
    int _framesDrawn = 0;
};

std::string PacingName(const Engine::Window& window, const Engine::FrameCap& cap) {
    if (cap.IsCapping()) return "capped at " + std::to_string(Engine::TicksPerSecond / cap.Period()) + " fps";
    return window.SwapInterval() < 0 ? "adaptive vsync" : "vsync";
}

// The F3 panel: the frame times, how many frames the GL has still to finish
// and what paces the frames, then the draw counts. Laid out in canvas units
// and drawn `scale` window units to one, as the HUD is, so that on any
// window it stays under the HUD's table and as large beside it.
void DrawFramePanel(Engine::DrawList2D& overlay, float scale, const FrameMeter& meter,
                    const Engine::FrameProgress& gpu, const std::string& pacing, const Engine::RenderStats& stats) {
    const double average = meter.AverageMs();
    char line1[64], line2[96], line3[96], line4[96];
    std::snprintf(line1, sizeof line1, "%.2f ms   %.0f fps", average, average > 0 ? 1000.0 / average : 0.0);
    std::snprintf(line2, sizeof line2, "last %.1f ms   worst of 1 s %.1f ms", meter.LastMs(),
                  meter.WorstOfLastSecondMs());
    std::snprintf(line3, sizeof line3, "%d frames in flight   %s", gpu.InFlight, pacing.c_str());
    std::snprintf(line4, sizeof line4, "%d objects   %d draws   %d triangles", stats.Objects, stats.DrawCalls,
                  stats.Triangles);
    // The HUD's table (content/ui/hud.json) ends 222 canvas units down, under
    // the level's name, the amounts and the foods' row.
    const float top = 228.0f;
    const auto at = [scale](float x, float y) { return glm::vec2(x, y) * scale; };
    overlay.Rect(at(10, top), at(350, top + 126), {0.0f, 0.0f, 0.0f, 0.55f}, 12.0f * scale);
    overlay.Text(line1, at(22, top + 32), 22.0f * scale, {1.0f, 1.0f, 1.0f, 1.0f});
    overlay.Text(line2, at(22, top + 60), 18.0f * scale, {1.0f, 1.0f, 1.0f, 1.0f});
    overlay.Text(line3, at(22, top + 86), 18.0f * scale, {0.85f, 0.9f, 1.0f, 1.0f});
    overlay.Text(line4, at(22, top + 112), 18.0f * scale, {0.85f, 0.9f, 1.0f, 1.0f});
}

}  // namespace

RunResult RunWindow(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                    std::ostream& summaryOut, const std::function<bool()>& stopRequested) {
    GameSession session(options, app, log, std::make_unique<Engine::SdlHaptics>(log),
                        std::make_unique<Engine::MixerAudio>(Engine::MakeSdlMixer(), log));
    session.LetWorkerOverlapFrames();
    session.StartGame(options.ContentDir, app.Version);
    std::unique_ptr<ContentReload> reload;
    if (options.WatchContent) reload = std::make_unique<ContentReload>(session, options.ContentDir);
    // In a window the test ads show on screen and wait for their close button.
    session.AdSdk().SetUiRoot(&session.Ui());
    Engine::MainLoop& loop = session.Loop();
    Engine::WindowSettings windowSettings;
    windowSettings.Width = options.WindowWidth;
    windowSettings.Height = options.WindowHeight;
    auto window = Engine::Window::Create(windowSettings, log);
    Engine::Renderer renderer(*window, log);
    Engine::FrameCap cap(Engine::FrameCap::Settings{.MaxFps = options.MaxFps,
                                                    .SwapWaitsForDisplay = window->SwapInterval() != 0,
                                                    .RefreshRate = window->RefreshRate()});
    if (cap.IsCapping()) log.Info("frames " + PacingName(*window, cap) + ": the display refused a swap interval");
    Engine::InputQueue& input = session.Input();
    bool showStats = false;
    FrameMeter meter;
    WindowRunReport report;
    StartupWatch startup;

    loop.SetRenderEveryFrame(true);
    RecordAndReplay recordAndReplay(options, session);
    std::unique_ptr<Autoplayer> autoplayer;
    if (options.Autoplay) autoplayer = std::make_unique<Autoplayer>(session, log, options.AutoplayAds);
    loop.Hooks().PollInput = [&] {
        window->PollEvents(loop, &input);
        recordAndReplay.BeforeUi(input);
        session.ProcessInput(window->WindowSize());
        if (autoplayer) autoplayer->Steer();
        recordAndReplay.AfterUi();
        for (const auto& event : input.Events()) {
            if (event.Type == Engine::InputEvent::Kind::KeyDown && event.Key == "F3") showStats = !showStats;
        }
    };
    std::optional<Engine::Image> lastFrame;
    Engine::DrawList2D overlay;
    PictureHold hold;
    loop.Hooks().Render = [&] {
        if (!hold.ShouldDraw(session.Game())) return;
        overlay.Clear();
        session.Ui().Draw(overlay);
        session.DrawOverlay(overlay);
        if (showStats) {
            DrawFramePanel(overlay, session.Ui().Scale(), meter, renderer.Progress(), PacingName(*window, cap),
                           renderer.Stats());
        }
        renderer.Render(session.World(), &overlay);
        if (options.Screenshot) lastFrame = renderer.ReadPixels();
        window->SwapBuffers();
        renderer.EndFrame(MaxUnfinishedFrames);
    };

    const auto start = std::chrono::steady_clock::now();
    const auto sinceStart = [start] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    };
    const std::optional<Engine::Ticks> end =
        options.Seconds ? std::optional(Engine::SecondsToTicks(*options.Seconds)) : std::nullopt;
    PlayWatch play;
    std::optional<Engine::Ticks> previousStart;
    Engine::Ticks previousBusy = 0;
    bool previousInPlay = false;
    while (!loop.HasQuit() && !stopRequested() && !(autoplayer && autoplayer->HasFailed()) &&
           !(end && loop.Time().Time >= *end)) {
        const Engine::Ticks now = sinceStart();
        if (previousStart) {
            meter.Add(now, now - *previousStart);
            report.AddFrame(now - *previousStart, previousBusy, previousInPlay);
        }
        previousStart = now;
        loop.RunFrame(now);
        if (!startup.Done()) startup.AfterFrame(session.Game(), Engine::SinceProcessStart());
        previousInPlay = play.InPlay(session.Game(), loop);
        if (previousInPlay && report.MemorySampleDue(now)) report.AddMemorySample(now, Engine::ResidentBytes());
        if (loop.IsInBackground()) {
            // In the background nothing ticks or renders: don't spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        const bool wasCapping = cap.IsCapping();
        const Engine::Ticks done = sinceStart();
        previousBusy = done - now;
        const Engine::Ticks next = cap.NextFrameStart(done);
        if (cap.IsCapping() && !wasCapping) {
            log.Info("frames " + PacingName(*window, cap) + ": the swap does not wait for the display");
        }
        std::this_thread::sleep_until(start + std::chrono::nanoseconds(next));
    }
    loop.Quit();
    loop.Hooks() = {};
    report.AddMemorySample(sinceStart(), Engine::ResidentBytes());
    log.Info(startup.LogLine());

    int exitCode = recordAndReplay.Finish(log) ? 0 : 1;
    if (autoplayer && autoplayer->HasFailed()) exitCode = 1;
    // The quit save has logged its outcome; progress it did not keep fails the run.
    if (const Tidewren::GameEntity* game = session.Game(); game != nullptr && game->QuitSaveFailed()) exitCode = 1;
    if (options.Screenshot && lastFrame) {
        try {
            Engine::WritePng(*lastFrame, *options.Screenshot);
        } catch (const std::exception& error) {
            log.Error(error.what());
            exitCode = 1;
        }
    }
    if (options.Summary) {
        nlohmann::ordered_json summary = RunSummary(app, options, loop.Time(), session.Game());
        summary["window"] =
            report.Json(renderer.Progress(), window->SwapInterval(), cap.IsCapping() ? options.MaxFps : 0);
        startup.AddTo(summary["window"]);
        summaryOut << summary.dump() << std::endl;
    }
    return {exitCode};
}

}  // namespace Heapfield

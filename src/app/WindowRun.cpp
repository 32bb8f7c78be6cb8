#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "app/RecordAndReplay.h"
#include "engine/haptics/SdlHaptics.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRoot.h"

namespace Heapfield {
namespace {

// Frame-time figures for the F3 panel, averaged over half a second.
class FrameMeter {
public:
    void Add(double seconds) {
        _sum += seconds;
        ++_count;
        if (_sum >= 0.5) {
            _milliseconds = 1000.0 * _sum / _count;
            _sum = 0;
            _count = 0;
        }
    }
    void Draw(Engine::DrawList2D& overlay, const Engine::RenderStats& stats) const {
        char line1[64], line2[96];
        std::snprintf(line1, sizeof line1, "%.2f ms   %.0f fps", _milliseconds, _milliseconds > 0 ? 1000.0 / _milliseconds : 0.0);
        std::snprintf(line2, sizeof line2, "%d objects   %d draws   %d triangles", stats.Objects, stats.DrawCalls,
                      stats.Triangles);
        overlay.Rect({10, 10}, {330, 84}, {0.0f, 0.0f, 0.0f, 0.55f}, 12.0f);
        overlay.Text(line1, {22, 42}, 22.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        overlay.Text(line2, {22, 72}, 18.0f, {0.85f, 0.9f, 1.0f, 1.0f});
    }

private:
    double _sum = 0;
    int _count = 0;
    double _milliseconds = 0;
};

}  // namespace

RunResult RunWindow(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                    std::ostream& summaryOut, const std::function<bool()>& stopRequested) {
    GameSession session(options, app, log, std::make_unique<Engine::SdlHaptics>(log));
    session.StartGame(options.ContentDir, app.Version);
    // In a window the test ads show on screen and wait for their close button.
    session.AdSdk().SetUiRoot(&session.Ui());
    Engine::MainLoop& loop = session.Loop();
    auto window = Engine::Window::Create(Engine::WindowSettings{}, log);
    Engine::Renderer renderer(*window, log);
    Engine::InputQueue& input = session.Input();
    bool showStats = false;
    FrameMeter meter;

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
    loop.Hooks().Render = [&] {
        overlay.Clear();
        session.Ui().Draw(overlay);
        if (showStats) meter.Draw(overlay, renderer.Stats());
        renderer.Render(session.World(), &overlay);
        if (options.Screenshot) lastFrame = renderer.ReadPixels();
        window->SwapBuffers();
    };

    const auto start = std::chrono::steady_clock::now();
    auto previous = start;
    const std::optional<Engine::Ticks> end =
        options.Seconds ? std::optional(Engine::SecondsToTicks(*options.Seconds)) : std::nullopt;
    while (!loop.HasQuit() && !stopRequested() && !(autoplayer && autoplayer->HasFailed()) &&
           !(end && loop.Time().Time >= *end)) {
        const auto now = std::chrono::steady_clock::now();
        loop.RunFrame(std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count());
        meter.Add(std::chrono::duration<double>(now - previous).count());
        previous = now;
        // In the background nothing ticks or renders: don't spin.
        if (loop.IsInBackground()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    loop.Quit();
    loop.Hooks() = {};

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
    if (options.Summary) summaryOut << RunSummary(app, options, loop.Time(), session.Game()).dump() << std::endl;
    return {exitCode};
}

}  // namespace Heapfield

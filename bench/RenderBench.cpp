#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "app/LevelLog.h"
#include "engine/core/AppInfo.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRoot.h"

namespace {

// A hidden 540x960 window on SDL's offscreen driver. Mesa's llvmpipe reads
// LP_NUM_THREADS once, when the driver loads with the first context of the
// process, so it is set here, before any window: the figures are for two
// rasteriser threads, about what a phone's GPU budget looks like on this
// machine. An LP_NUM_THREADS already in the environment wins
// (`LP_NUM_THREADS=8 heapfield_bench --benchmark_filter=BM_Render`).
std::unique_ptr<Engine::Window> OffscreenWindow(Engine::ILog& log) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    Engine::WindowSettings settings;
    settings.Hidden = true;
    settings.VSync = false;
    return Engine::Window::Create(settings, log);
}

void ReportFrames(benchmark::State& state, const Engine::Renderer& renderer) {
    const Engine::RenderStats stats = renderer.Stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = stats.Objects;
    state.counters["drawCalls"] = stats.DrawCalls;
    state.counters["triangles"] = stats.Triangles;
}

// Frames of the shipped game one second into level N of the chain (N from 1
// to 5), reached by the autoplayer from a fresh save: the world, the HUD and
// the world labels as a window run draws them, each frame finished (glFinish)
// so that the time is the GL's too, not only the submission. The world stands
// still while it is drawn, so every frame is the same picture. The CPU column
// is the whole process's, the rasteriser threads' included.
void BM_RenderLevel(benchmark::State& state) {
    Engine::CaptureLog log;
    auto window = OffscreenWindow(log);
    Engine::Renderer renderer(*window, log);

    const auto folder =
        std::filesystem::temp_directory_path() / ("heapfield-render-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.DataDir = folder;
    options.ContentDir = HEAPFIELD_CONTENT_DIR;
    {
        Heapfield::GameSession session(options, Engine::AppInfo{.Version = "0.3.2"}, log);
        session.StartGame(options.ContentDir, "0.3.2");
        Heapfield::Autoplayer autoplayer(session, log);
        Engine::MainLoop& loop = session.Loop();
        const glm::vec2 screen = window->WindowSize();
        loop.Hooks().PollInput = [&session, &autoplayer, screen] {
            session.Input().Clear();
            session.ProcessInput(screen);
            autoplayer.Steer();
        };
        Heapfield::LevelLog levels;
        const auto level = static_cast<std::size_t>(state.range(0));
        while (levels.BegunLevels() < level && !autoplayer.HasFailed()) {
            loop.RunFrames(1);
            if (const Tidewren::GameEntity* game = session.Game()) levels.Watch(*game, loop.Time());
        }
        loop.RunFrames(60);
        if (autoplayer.HasFailed()) {
            state.SkipWithError(("the autoplayer got stuck: " + *autoplayer.Failure()).c_str());
        } else {
            Engine::DrawList2D overlay;
            const auto drawFrame = [&] {
                overlay.Clear();
                session.Ui().SetScreenSize(window->WindowSize());
                session.Ui().Draw(overlay);
                renderer.Render(session.World(), &overlay);
                renderer.Finish();
            };
            // Untimed: the first draw compiles the driver's shaders, some
            // hundred milliseconds on llvmpipe, which a short run would
            // otherwise spread over its few frames.
            drawFrame();
            for (auto _ : state) drawFrame();
            ReportFrames(state, renderer);
        }
        loop.Quit();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RenderLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The cost of the meshes alone: `count` objects of mixed shapes spread over
// the camera's view, on the renderer's own ground, with no UI.
void BM_RenderObjectField(benchmark::State& state) {
    Engine::CaptureLog log;
    Engine::MainLoop loop(log);
    auto window = OffscreenWindow(log);
    Engine::Renderer renderer(*window, log);
    Engine::Scene scene(loop.GetScheduler());

    auto& camera = scene.CreateObject("Camera");
    camera.SetPosition({0.0f, 11.0f, -9.0f});
    camera.SetRotation(Engine::LookRotation({0.0f, -9.5f, 11.0f}));
    camera.AddComponent<Engine::Camera>();
    const Engine::MeshShape shapes[] = {Engine::MeshShape::Box, Engine::MeshShape::Box, Engine::MeshShape::Sphere,
                                        Engine::MeshShape::Cylinder, Engine::MeshShape::Cone, Engine::MeshShape::Capsule};
    const auto count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        auto& object = scene.CreateObject("Object");
        object.SetPosition({-8.0f + 16.0f * float(i % side) / float(side), 0.4f, -2.0f + 14.0f * float(i / side) / float(side)});
        Engine::MeshDesc desc{shapes[i % 6], glm::vec3(0.4f), 0.2f, 0.6f, {Engine::Rgb{200, 150, 100}}};
        object.AddComponent<Engine::PrimitiveMesh>(desc);
    }
    // Untimed: the first draw compiles the driver's shaders.
    renderer.Render(scene);
    renderer.Finish();
    for (auto _ : state) {
        renderer.Render(scene);
        renderer.Finish();
    }
    ReportFrames(state, renderer);
}
BENCHMARK(BM_RenderObjectField)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"

namespace {

// Frames of the renderer at 540x960, offscreen, for a field of `count`
// objects of mixed shapes around the camera's view; finishing each frame
// (glFinish) so the time is the GL's too, not only the submission.
void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::CaptureLog log;
    Engine::MainLoop loop(log);
    Engine::WindowSettings settings;
    settings.Hidden = true;
    settings.VSync = false;
    auto window = Engine::Window::Create(settings, log);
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
    for (auto _ : state) {
        renderer.Render(scene);
        renderer.Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = renderer.Stats().Triangles;
}
BENCHMARK(BM_RenderFrame)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

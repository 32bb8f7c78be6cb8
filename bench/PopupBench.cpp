#include <benchmark/benchmark.h>

#include "AllocationProbe.h"
#include "PlayerWorld.h"

#include "engine/camera/FollowCameraRig.h"
#include "engine/camera/SceneCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRoot.h"

namespace {

// The shipped player followed by a camera framed as the level's, its
// pop-ups kept apart on a 540 by 960 picture, or left where they start
// without a UI root.
struct PopupScene : Bench::PlayerWorld {
    explicit PopupScene(bool keptApart) {
        if (keptApart) {
            Engine::UiRoot& ui = Engine::CreateUiRoot(World);
            ui.SetScreenSize({540.0f, 960.0f});
            Services.UiRoot = &ui;
        }
        Engine::SceneObject& camera = Engine::EnsureCamera(World).Object();
        auto& rig = camera.AddComponent<Engine::FollowCameraRig>(Engine::FollowCameraSettings{
            .Offset = {0.0f, 11.0f, -10.5f}, .LookOffset = {0.0f, 1.0f, 0.0f}, .Damping = 0.25f, .LookDamping = 0.1f});
        StartPlayer();
        rig.SetTarget(PlayerTransform.Value());
        rig.SnapToTargets();
    }
};

// A burst of credits, one a frame, crystals with a coin and a block of
// wider amounts among them, then the frames until all its pop-ups are over:
// the time and allocations of a whole burst, standing or on the run (the
// camera following).
void BM_CreditBurst(benchmark::State& state) {
    PopupScene scene(state.range(1) != 0);
    const int credits = static_cast<int>(state.range(0));
    if (state.range(2) != 0) scene.Joystick.SetValue({0.7f, 0.7f});
    const auto burst = [&] {
        for (int i = 0; i < credits; ++i) {
            const Tidewren::ReceivedResourcesInfo credit =
                i % 5 == 3 ? Tidewren::ReceivedResourcesInfo{Tidewren::ResourceType::Coin, 20}
                           : (i % 5 == 4 ? Tidewren::ReceivedResourcesInfo{Tidewren::ResourceType::Block, 300}
                                         : Tidewren::ReceivedResourcesInfo{Tidewren::ResourceType::Crystal, 1});
            scene.Player->OnResourcesReceived().Invoke(credit);
            scene.Loop.RunFrames(1);
        }
        scene.Loop.RunFrames(72);
    };
    burst();
    Bench::StartCountingAllocations(state);
    for (auto _ : state) burst();
    Bench::ReportAllocations(state, "allocs/burst");
}
BENCHMARK(BM_CreditBurst)
    ->ArgNames({"credits", "keptApart", "running"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({15, 0, 0})
    ->Args({15, 1, 0})
    ->Args({15, 0, 1})
    ->Args({15, 1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

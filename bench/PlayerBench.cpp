#include <benchmark/benchmark.h>

#include "AllocationProbe.h"
#include "PlayerWorld.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "content/ISwampTarget.h"

namespace {

// A heap that never bursts: the swamper applies to it on every search.
class StandInTarget final : public Engine::Component, public Tidewren::ISwampTarget {
public:
    bool Swamped() const override { return false; }
    void ApplySwamp() override { ++Applied; }
    int Applied = 0;
};

// The shipped player with `cows` cows in its trail and `targets` stand-in
// heaps around it.
struct PlayerScene : Bench::PlayerWorld {
    PlayerScene(int cows, int targets) {
        Amounts.Set(Tidewren::ResourceType::Cow, cows);
        StartPlayer();
        Engine::ColliderDesc sphere;
        sphere.Shape = Engine::ColliderShape::Sphere;
        sphere.Radius = 0.5f;
        sphere.IsTrigger = true;
        for (int i = 0; i < targets; ++i) {
            Engine::SceneObject& heap = World.CreateObject("Heap");
            heap.SetParent(PlayerTransform.Value().Get(), false);
            heap.SetLocalPosition({-2.0f + 0.4f * static_cast<float>(i), 0.0f, 1.5f});
            heap.AddComponent<Engine::Collider>(Physics, sphere);
            heap.AddComponent<StandInTarget>();
        }
    }
};

// One frame of the player's logic (walking, the trail on the fixed steps,
// the swamper's searches, the animators) at 60 fps, walking in a circle.
void BM_PlayerFrame(benchmark::State& state) {
    PlayerScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    float angle = 0.0f;
    Bench::StartCountingAllocations(state);
    for (auto _ : state) {
        angle += 0.01f;
        scene.Joystick.SetValue({std::cos(angle), std::sin(angle)});
        scene.Loop.RunFrames(1);
    }
    Bench::ReportAllocations(state, "allocs/frame");
    state.counters["animals"] = static_cast<double>(scene.Player->Trail()->AnimalCount());
}
BENCHMARK(BM_PlayerFrame)->Args({100, 0})->Args({0, 10})->Args({100, 10})->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include "AllocationProbe.h"

#include <memory>

#include "app/SessionComponents.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/core/CaptureLog.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/tween/TweenRunner.h"
#include "game/content/ContentLoading.h"
#include "game/content/ISwampTarget.h"
#include "game/content/ResourceTypeNames.h"
#include "level/player/PlayerEntity.h"

namespace {

// A heap that never bursts: the swamper applies to it on every search.
class StandInTarget final : public Engine::Component, public Tidewren::ISwampTarget {
public:
    bool Swamped() const override { return false; }
    void ApplySwamp() override { ++Applied; }
    int Applied = 0;
};

// The shipped player with `cows` cows in its trail and `targets` stand-in
// heaps around it, on the game's own loop, physics and tweens.
struct PlayerScene {
    Engine::CaptureLog Log;
    Engine::MainLoop Loop{Log};
    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    Engine::TweenRunner Tweens{Loop.GetScheduler(), Rng};
    Engine::ComponentRegistry Registry;
    Engine::RecordingHaptics Haptics{Loop.Time()};
    Tidewren::ContentProvider Content = Tidewren::LoadContentFolder(HEAPFIELD_CONTENT_DIR);
    std::unique_ptr<Engine::FileAssetLoader> Assets;
    Engine::Scene World{Loop.GetScheduler()};
    Engine::TemplateInstantiator Instantiator{World, Registry, &Physics};
    Engine::ReactiveProperty<glm::vec2> Joystick{glm::vec2(0.0f)};
    Tidewren::Tools::ReactiveEvent<Tidewren::ResourceType> Swamped;
    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> Traded, Rewarded;
    Engine::ReactiveProperty<Tidewren::LevelState> State{Tidewren::LevelState::LevelInProcess};
    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Engine::ReactiveDictionary<Tidewren::ResourceType, std::int32_t> Amounts;
    std::unique_ptr<Tidewren::PlayerEntity> Player;

    PlayerScene(int cows, int targets) {
        Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); };
        Physics.AttachTo(Loop);
        Heapfield::RegisterSessionComponents(Registry, Physics, Tweens);
        Engine::AssetDecoders decoders;
        Engine::RegisterStandardDecoders(decoders);
        Engine::RegisterObjectTemplateDecoder(decoders, Registry);
        Assets = std::make_unique<Engine::FileAssetLoader>(Loop.GetScheduler(), HEAPFIELD_CONTENT_DIR, decoders, Log);
        for (const auto type : Tidewren::AllResourceTypes()) {
            if (type != Tidewren::ResourceType::None) Amounts.Set(type, 0);
        }
        Amounts.Set(Tidewren::ResourceType::Cow, cows);
        Player = std::make_unique<Tidewren::PlayerEntity>(Tidewren::PlayerEntity::Ctx{
            &Joystick, &Swamped, &Traded, &Rewarded, &State, &PlayerTransform, &Amounts, Content.PlayerData.Player,
            &Content.PlayerData, &Content, nullptr, &Loop.GetScheduler(), &Log, Assets.get(), &Instantiator, &Tweens,
            &Haptics, &Rng});
        auto start = Player->InitializeAsync();
        while (!start.IsDone()) Loop.RunFrames(1);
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
    ~PlayerScene() { Player->Dispose(); }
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

#include <benchmark/benchmark.h>

#include "framework/EngineServices.h"
#include "AllocationProbe.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/AnimatorComponent.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/random/Random.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "content/ContentProvider.h"
#include "level/trail/TrailEntity.h"


namespace {

constexpr const char* AnimalPath = "bench/animals/cow.json";

// A cow of a few parts, with the animator the trail drives; without it the
// figures are the trail's logic alone.
std::string CowTemplate(bool animated) {
    const std::string animator = R"([{"type": "Animator", "parameters": {
        "bools": {"IsMoving": {"motion": "bounce"}},
        "triggers": {"Happy": {"motion": "squash"}, "Appear": {"motion": "pop"}}}}])";
    return R"({"name": "Cow", "components": )" + (animated ? animator : std::string("[]")) + R"(,
        "children": [{"name": "Visual", "children": [
            {"name": "Body", "position": [0, 0.35, 0], "mesh": {"shape": "box", "size": [0.5, 0.4, 0.75]}},
            {"name": "Head", "position": [0, 0.6, 0.42], "mesh": {"shape": "sphere", "radius": 0.2}}]}]})";
}

// A headless loop at 50 frames per second (one fixed step a frame) with a
// trail of `count` cows behind a player that walks a circle of 20 m at
// 5 m/s, on the fixed step, before the trail.
struct TrailWorld {
    static constexpr float PlayerStep = 0.1f;
    static constexpr float Radius = 20.0f;

    Engine::CaptureLog Log;
    Engine::MainLoop Loop{Log, Engine::LoopSettings{.HeadlessFps = 50}};
    Engine::Scheduler& Scheduler = Loop.GetScheduler();
    Engine::Random Random{1};
    Engine::TweenRunner Tweens{Scheduler, Random};
    Engine::ComponentRegistry Registry;
    Engine::AssetDecoders Decoders;
    std::unique_ptr<Engine::MemoryAssetLoader> Assets;
    Engine::Scene Scene{Scheduler};
    Engine::TemplateInstantiator Instantiator{Scene, Registry, nullptr};
    Tidewren::ContentProvider Content;
    Engine::ReactiveDictionary<Tidewren::ResourceType, std::int32_t> Amounts;
    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Engine::ReactiveProperty<glm::vec2> Movement{glm::vec2(0.0f, 1.0f)};
    Engine::SceneObject& Player = Scene.CreateObject("Player");
    float Angle = 0.0f;
    Engine::Subscription Walk;
    std::unique_ptr<Tidewren::TrailEntity> Trail;
    Tidewren::Tools::EngineServices Services{};

    TrailWorld(std::int32_t count, bool animated) {
        Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); };
        Engine::RegisterAnimatorComponent(Registry);
        Engine::RegisterObjectTemplateDecoder(Decoders, Registry);
        Assets = std::make_unique<Engine::MemoryAssetLoader>(Scheduler, Log, Decoders);
        Assets->AddFile(AnimalPath, CowTemplate(animated));
        Content.Animals.CowPrefab.Path = AnimalPath;
        Amounts.Set(Tidewren::ResourceType::Cow, count);
        Player.SetPosition({Radius, 0.0f, 0.0f});
        PlayerTransform.SetValue(Player.Handle());
        Walk = Scheduler.EveryFixedStep([this] { StepPlayer(); });
        Services = {.Log = &Log,
                    .Assets = Assets.get(),
                    .Instantiator = &Instantiator,
                    .Tweens = &Tweens,
                    .Scheduler = &Scheduler,
                    .Haptics = nullptr,
                    .Random = &Random,
                    .UiRoot = nullptr};
        Trail = std::make_unique<Tidewren::TrailEntity>(
            Tidewren::TrailEntity::Ctx{.PlayerTransform = &PlayerTransform,
                                       .PlayerMovement = &Movement,
                                       .ResourceAmount = &Amounts,
                                       .PlayerConfigData = Tidewren::PlayerConfigData{},
                                       .Content = &Content,
                                       .Services = &Services});
        auto start = Trail->InitializeAsync();
        for (int frame = 0; frame < 10 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        // Long enough for the path to fill its ring and the file to string out.
        Loop.RunFrames(1200);
    }
    ~TrailWorld() { Trail->Dispose(); }

    void StepPlayer() {
        Angle += PlayerStep / Radius;
        const glm::vec3 next(Radius * std::cos(Angle), 0.0f, Radius * std::sin(Angle));
        Player.SetRotation(Engine::LookRotation(next - Player.Position()));
        Player.SetPosition(next);
    }
};

void RunWalkingSteps(benchmark::State& state, bool animated) {
    TrailWorld world(static_cast<std::int32_t>(state.range(0)), animated);
    if (world.Trail->AnimalCount() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the trail is not complete");
        return;
    }
    const std::int64_t stepsBefore = world.Loop.Time().FixedStepCount;
    Bench::StartCountingAllocations(state);
    for (auto _ : state) world.Loop.RunFrames(1);
    Bench::ReportAllocations(state, "allocs/step");
    if (world.Loop.Time().FixedStepCount - stepsBefore != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("a frame did not hold exactly one fixed step");
    }
    if (!world.Trail->TrailIsMoving().Value()) state.SkipWithError("the trail stood still");
    state.counters["animals"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// One fixed step (one frame at 50 fps) of a walking trail: the path
// recorded, every animal moved and turned. Bare cows, so nothing but the
// trail (and the loop under it) runs.
void BM_TrailWalkingStep(benchmark::State& state) {
    RunWalkingSteps(state, false);
}
BENCHMARK(BM_TrailWalkingStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with the cows' animators playing their walk, as in the game.
void BM_TrailWalkingStepAnimated(benchmark::State& state) {
    RunWalkingSteps(state, true);
}
BENCHMARK(BM_TrailWalkingStepAnimated)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <filesystem>

#include "framework/EngineServices.h"
#include "app/SessionComponents.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiRoot.h"
#include "game/GameEntity.h"
#include "content/ContentLoading.h"

namespace {

// Headless, from the shipped content: the time from a level request to its
// level-loaded signal, for each level of the chain (what is built so far).
void BM_BuildLevel(benchmark::State& state) {
    const std::filesystem::path content = HEAPFIELD_CONTENT_DIR;
    Engine::CaptureLog log;
    Engine::MainLoop loop(log);
    Engine::Worker worker(loop.GetScheduler());
    loop.Hooks().WaitForBackgroundWork = [&worker] { worker.WaitIdle(); };
    Engine::PhysicsWorld physics(log);
    physics.AttachTo(loop);
    Engine::Random random(1);
    Engine::TweenRunner tweens(loop.GetScheduler(), random);
    Engine::ComponentRegistry registry;
    Heapfield::RegisterSessionComponents(registry, physics, tweens);
    Engine::RecordingHaptics haptics(loop.Time());
    Engine::AssetDecoders decoders;
    Engine::RegisterStandardDecoders(decoders);
    Engine::RegisterObjectTemplateDecoder(decoders, registry);
    Engine::FileAssetLoader assets(loop.GetScheduler(), content, decoders, log);
    const Tidewren::ContentProvider catalog = Tidewren::LoadContentFolder(content);
    const auto folder = std::filesystem::temp_directory_path() / "heapfield-level-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        Engine::Scene scene(loop.GetScheduler());
        Engine::UiRoot& ui = Engine::CreateUiRoot(scene);
        Engine::TemplateInstantiator instantiator(scene, registry, &physics);
        const Tidewren::Tools::EngineServices services{.Log = &log,
                                                       .Assets = &assets,
                                                       .Instantiator = &instantiator,
                                                       .Tweens = &tweens,
                                                       .Scheduler = &loop.GetScheduler(),
                                                       .Haptics = &haptics,
                                                       .Random = &random,
                                                       .UiRoot = &ui};
        Tidewren::GameEntity game({.Content = &catalog,
                                   .Worker = &worker,
                                   .DataFolder = folder,
                                   .AppVersion = "0.3.2",
                                   .StartAt = std::nullopt,
                                   .Services = &services});
        loop.RunFrames(3);
        for (auto _ : state) {
            game.CurrentLevel()->OnNextLevelButtonClicked().Invoke();
            loop.Advance(0.3);
            while (!game.CurrentLevel()->IsBuilt()) loop.RunFrames(1);
        }
        game.Dispose();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Times level builds in a complete headless game. BM_BuildLevel sets up the loop, worker, physics
 * and asset services, hands them to a GameEntity by pointer, and drives it with buildNext: untimed
 * until the level before the wanted one is in play, then once against the clock. Declaration order
 * matters, because later objects refer to earlier ones and are destroyed before them.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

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

// Headless, from the shipped content: the wall time from a click on "Next"
// to the level-loaded signal of level range(0) (from 1) of the chain, with
// the save the click asks for (a headless loop waits for the worker in its
// frames). The game goes round the chain between timed builds, so each
// build replaces the level before it, as in play; only the timed level's
// build counts.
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
    const auto chainLength = static_cast<std::int32_t>(catalog.LevelDataChain.size());
    const auto timedPosition = static_cast<std::int32_t>(state.range(0)) - 1;
    // Also keeps an empty chain away from the modulo below: with no levels, even position 0 is
    // refused.
    if (timedPosition >= chainLength) {
        state.SkipWithError("the chain has fewer levels");
        return;
    }
    state.SetLabel(catalog.LevelDataChain[static_cast<std::size_t>(timedPosition)].Reference);
    const auto folder =
        std::filesystem::temp_directory_path() / ("heapfield-level-bench-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so that the game does not
    // start from an old save.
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
        // buildNext clicks on the current level, so the game first gets frames in which to bring
        // one up.
        loop.RunFrames(3);
        const auto buildNext = [&game, &loop] {
            game.CurrentLevel()->OnNextLevelButtonClicked().Invoke();
            // The level being left is already built, so asking IsBuilt() while it is still current
            // would end the wait at once. CurrentLevel() is asked anew each time because the level
            // is replaced.
            loop.Advance(0.3);
            while (!game.CurrentLevel()->IsBuilt()) loop.RunFrames(1);
        };
        // For range(0) = 3 in a chain of five, timedPosition is 2: untimed builds run until
        // LevelIndex() is 1, as (1 + 1) % 5 = 2, and the next build is timed. Each later iteration
        // first goes through the other four levels.
        for (auto _ : state) {
            while ((game.LevelIndex() + 1) % chainLength != timedPosition) buildNext();
            const auto start = std::chrono::steady_clock::now();
            buildNext();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // With UseManualTime this is the time reported, so the untimed builds lengthen the run
            // but not the result.
            state.SetIterationTime(took.count());
        }
        // Done while the scene and services still exist; they go at the end of this block, before
        // the folder is removed.
        game.Dispose();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BuildLevel)->DenseRange(1, 5)->ArgName("level")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

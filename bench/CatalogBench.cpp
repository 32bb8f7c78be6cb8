#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/SessionComponents.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/tween/TweenRunner.h"
#include "content/ContentChecker.h"
#include "content/ContentLoading.h"

namespace {

const std::filesystem::path ContentRoot = std::filesystem::path(HEAPFIELD_BENCH_SOURCE_DIR) / "content";

// Reading catalog.json and the five levels into records.
void BM_LoadCatalog(benchmark::State& state) {
    for (auto _ : state) {
        auto content = Tidewren::LoadContentFolder(ContentRoot);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMillisecond);

// The whole start-up check: read, every rule, every referenced template
// parsed and every picture decoded.
void BM_LoadAndCheckCatalog(benchmark::State& state) {
    Engine::CaptureLog log;
    Engine::MainLoop loop(log);
    Engine::PhysicsWorld physics(log);
    Engine::Random random(1);
    Engine::TweenRunner tweens(loop.GetScheduler(), random);
    Engine::ComponentRegistry registry;
    Heapfield::RegisterSessionComponents(registry, physics, tweens);
    for (auto _ : state) {
        auto lines = Tidewren::CheckContent(ContentRoot, registry);
        if (!lines.empty()) state.SkipWithError(lines.front().c_str());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LoadAndCheckCatalog)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/ContentFiles.h"
#include "app/CheckedContent.h"
#include "app/ContentCheckRecord.h"
#include "app/ContentFolderHash.h"
#include "app/SessionComponents.h"
#include "app/WalkabilityCheck.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/tween/TweenRunner.h"
#include "content/ContentChecker.h"
#include "content/ContentLoading.h"

namespace {

const std::filesystem::path ContentRoot = std::filesystem::path(HEAPFIELD_BENCH_SOURCE_DIR) / "content";

// The components a game session offers to templates, which the checks
// judge the content against.
struct Components {
    Engine::CaptureLog Log;
    Engine::MainLoop Loop{Log};
    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    Engine::TweenRunner Tweens{Loop.GetScheduler(), Rng};
    Engine::ComponentRegistry Registry;
    Components() { Heapfield::RegisterSessionComponents(Registry, Physics, Tweens); }
};

// Reading catalog.json and the five levels into records.
void BM_LoadCatalog(benchmark::State& state) {
    for (auto _ : state) {
        auto content = Tidewren::LoadContentFolder(ContentRoot);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMillisecond);

// The rules on the records alone, on content already read.
void BM_CheckContentRecords(benchmark::State& state) {
    const Tidewren::ContentProvider content = Tidewren::LoadContentFolder(ContentRoot);
    for (auto _ : state) {
        auto faults = Tidewren::CheckContentRecords(content);
        if (!faults.empty()) state.SkipWithError(faults.front().Line().c_str());
        benchmark::DoNotOptimize(faults);
    }
}
BENCHMARK(BM_CheckContentRecords)->Unit(benchmark::kMillisecond);

// The rules on the files the catalog names: every template parsed, every
// picture decoded.
void BM_CheckContentFiles(benchmark::State& state) {
    Components components;
    const Tidewren::ContentProvider content = Tidewren::LoadContentFolder(ContentRoot);
    for (auto _ : state) {
        const auto files = Engine::OpenContentFolder(ContentRoot);
        auto faults = Tidewren::CheckContentFiles(content, *files, components.Registry);
        if (!faults.empty()) state.SkipWithError(faults.front().Line().c_str());
        benchmark::DoNotOptimize(faults);
    }
}
BENCHMARK(BM_CheckContentFiles)->Unit(benchmark::kMillisecond);

// Walking every level of the chain on the autoplayer's grid.
void BM_WalkLevels(benchmark::State& state) {
    Components components;
    const Tidewren::ContentProvider content = Tidewren::LoadContentFolder(ContentRoot);
    for (auto _ : state) {
        const auto files = Engine::OpenContentFolder(ContentRoot);
        auto faults = Heapfield::CheckWalkability(*files, content, components.Registry);
        if (!faults.empty()) state.SkipWithError(faults.front().c_str());
        benchmark::DoNotOptimize(faults);
    }
}
BENCHMARK(BM_WalkLevels)->Unit(benchmark::kMillisecond);

// The whole start-up check of a content folder not seen before: read,
// every rule, every referenced template parsed and every picture decoded,
// every level walked, the warnings gathered.
void BM_LoadAndCheckCatalog(benchmark::State& state) {
    Components components;
    for (auto _ : state) {
        try {
            auto checked =
                Heapfield::ReadCheckedContent(*Engine::OpenContentFolder(ContentRoot), components.Registry);
            benchmark::DoNotOptimize(checked);
        } catch (const Heapfield::ContentRefused& refused) {
            state.SkipWithError(refused.Lines().front().c_str());
            break;
        }
    }
}
BENCHMARK(BM_LoadAndCheckCatalog)->Unit(benchmark::kMillisecond);

// The digest of every byte of the content folder.
void BM_HashContentFolder(benchmark::State& state) {
    for (auto _ : state) {
        auto hash = Heapfield::HashContentFiles(*Engine::OpenContentFolder(ContentRoot));
        if (!hash) state.SkipWithError("the content folder could not be read");
        benchmark::DoNotOptimize(hash);
    }
}
BENCHMARK(BM_HashContentFolder)->Unit(benchmark::kMillisecond);

// A start on content whose clean check the data folder remembers: the
// digest, the record, the reading.
void BM_LoadRememberedCatalog(benchmark::State& state) {
    Components components;
    const auto data = std::filesystem::temp_directory_path() /
                      ("heapfield-bench-remembered-check-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Heapfield::ReadRememberedContent(*Engine::OpenContentFolder(ContentRoot), components.Registry, data, "bench",
                                     components.Log);
    for (auto _ : state) {
        auto checked =
            Heapfield::ReadRememberedContent(*Engine::OpenContentFolder(ContentRoot), components.Registry, data,
                                             "bench", components.Log);
        if (!checked.Remembered) {
            state.SkipWithError("the check was not remembered");
            break;
        }
        benchmark::DoNotOptimize(checked);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LoadRememberedCatalog)->Unit(benchmark::kMillisecond);

}  // namespace

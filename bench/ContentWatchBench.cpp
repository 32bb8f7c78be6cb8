// What --watch-content costs: the look it takes four times a second (a stamp
// of sizes and times; BM_HashContentFolder is the full digest it could have
// been instead), and the full check it runs on the worker after a change.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/ContentFolderStamp.h"
#include "app/ContentReload.h"

namespace {

const std::filesystem::path Content = HEAPFIELD_CONTENT_DIR;

void BM_StampContentFolder(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Heapfield::StampContentFolder(Content));
}
BENCHMARK(BM_StampContentFolder)->Unit(benchmark::kMicrosecond);

void BM_CheckContentOnItsOwn(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Heapfield::CheckContentOnItsOwn(Content));
}
BENCHMARK(BM_CheckContentOnItsOwn)->Unit(benchmark::kMillisecond);

}  // namespace

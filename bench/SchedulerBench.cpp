#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"

namespace {

// Starts `count` one-shot timers spread over one second of game time, then
// runs frames until every one has fired.
void BM_ScheduleAndFireTimers(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Engine::CaptureLog log;
    for (auto _ : state) {
        Engine::MainLoop loop(log);
        std::vector<Engine::Subscription> timers;
        timers.reserve(count);
        std::size_t fired = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double delay = static_cast<double>((i * 7919) % 1000) / 1000.0;
            timers.push_back(loop.GetScheduler().After(delay, [&fired] { ++fired; }));
        }
        loop.Advance(1.0);
        if (fired != count) state.SkipWithError("not every timer fired");
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ScheduleAndFireTimers)->Arg(10'000)->Unit(benchmark::kMillisecond);

// One frame of a loop holding `count` live intervals of 0.1 s.
void BM_FrameWithIntervals(benchmark::State& state) {
    Engine::CaptureLog log;
    Engine::MainLoop loop(log);
    std::vector<Engine::Subscription> intervals;
    std::size_t fired = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        intervals.push_back(loop.GetScheduler().Interval(0.1, [&fired] { ++fired; }));
    }
    for (auto _ : state) loop.RunFrames(1);
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FrameWithIntervals)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Times one Invoke with 1, 10 and 100 subscribers, for an event carrying an int and for a trigger
 * carrying nothing. Subscribing comes before the timed loop, so only delivery is measured.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace {

void BM_ReactiveEventInvoke(benchmark::State& state) {
    Tidewren::Tools::ReactiveEvent<int> event;
    std::vector<Engine::Subscription> subscriptions;
    int sum = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(event.SubscribeWithSkip([&sum](const int& v) { sum += v; }));
    }
    int value = 0;
    for (auto _ : state) event.Invoke(++value);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReactiveEventInvoke)->Arg(1)->Arg(10)->Arg(100);

void BM_ReactiveTriggerInvoke(benchmark::State& state) {
    Tidewren::Tools::ReactiveTrigger trigger;
    std::vector<Engine::Subscription> subscriptions;
    int sum = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i) subscriptions.push_back(trigger.Subscribe([&sum] { ++sum; }));
    for (auto _ : state) trigger.Invoke();
    // Makes the total count as used, so the compiler can't drop the listeners' additions.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReactiveTriggerInvoke)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

#include "AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Bench {

void StartCountingAllocations(benchmark::State& state) {
    allocations = 0;
    counting = true;
    int* probe = new int(0);
    benchmark::DoNotOptimize(probe);
    delete probe;
    if (allocations != 1) state.SkipWithError("allocations are not being counted");
    allocations = 0;
}

std::size_t CountedAllocations() { return allocations; }

std::size_t StopCountingAllocations() {
    counting = false;
    return allocations;
}

void ReportAllocations(benchmark::State& state, const char* name) {
    const std::size_t count = StopCountingAllocations();
    state.counters[name] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

}  // namespace Bench

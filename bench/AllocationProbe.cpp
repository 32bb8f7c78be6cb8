/*
 * Replaces the global operator new and delete with versions built on malloc, aligned_alloc and
 * free, and counts the allocations made while a flag is on. Each form of new goes through Allocate
 * or AllocateAligned, whose call to Count raises both a shared total and the calling thread's own
 * tally. The total is never reset: Start notes a baseline, and later readings are the difference
 * from it.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<bool> counting{false};
// Every thread's allocations while counting; Start notes where it began.
std::atomic<std::size_t> allocations{0};
std::size_t countedFrom = 0;
// This thread's own, for Start's check that no thread is missed.
thread_local std::size_t threadAllocations = 0;

void Count() {
    if (!counting.load(std::memory_order_relaxed)) return;
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}

void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which would pass for a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    // With an alignment of 32, 40 bytes become (40 + 31) / 32 * 32 = 64, and 0 bytes become 32.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a whole number of alignments.
    const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}

// Turns a failed allocation into null for the nothrow forms, which are noexcept and would end the
// program if an exception left them.
template <class F>
void* NoThrow(F allocate) noexcept {
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

std::size_t Total() { return allocations.load(std::memory_order_relaxed); }

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([size] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([size] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([size, alignment] { return AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([size, alignment] { return AllocateAligned(size, alignment); });
}
// Frees are not counted. free takes memory from malloc and aligned_alloc alike, so the forms below
// can ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace Bench {

void StartCountingAllocations(benchmark::State& state) {
    counting = true;
    const std::size_t totalBefore = Total();
    const std::size_t ownBefore = threadAllocations;
    int* probe = new int(0);
    // The compiler may drop a new and delete pair whose pointer goes unused, and the check would
    // then see 0 instead of 1.
    benchmark::DoNotOptimize(probe);
    delete probe;
    const std::size_t own = threadAllocations - ownBefore;
    // The other thread's start allocates here too (counted in `own` below).
    std::size_t other = 0;
    std::thread([&other] {
        const std::size_t before = threadAllocations;
        int* elsewhere = new int(0);
        benchmark::DoNotOptimize(elsewhere);
        delete elsewhere;
        other = threadAllocations - before;
    }).join();
    const std::size_t ownWithThread = threadAllocations - ownBefore;
    // If starting the thread allocated once here, ownWithThread is 2 and other is 1, so the total
    // must have risen by at least 3; further threads may push it higher.
    if (own != 1 || other != 1 || Total() - totalBefore < ownWithThread + other) {
        state.SkipWithError("allocations are not being counted on every thread");
    }
    // Taken last, so that the check's own allocations stay out of the figure.
    countedFrom = Total();
}

std::size_t CountedAllocations() { return Total() - countedFrom; }

std::size_t StopCountingAllocations() {
    const std::size_t count = CountedAllocations();
    counting = false;
    return count;
}

void ReportAllocations(benchmark::State& state, const char* name) {
    const std::size_t count = StopCountingAllocations();
    // Counting has stopped by now, so what storing the counter allocates is not included.
    // kAvgIterations divides by the iterations: 1800 allocations over 900 give 2.
    state.counters[name] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

}  // namespace Bench

#pragma once

#include <cstddef>

#include <benchmark/benchmark.h>

namespace Bench {

// Counts the global allocations (operator new in all its forms, replaced for
// the whole benchmark binary) of every thread between Start and Stop, so that
// a steady frame's figure is measured, not assumed: a save job on the worker
// counts as much as the frame that started it. Start first checks that the
// counter sees an allocation on this thread and one on another thread (each
// thread's own count must rise by exactly its one allocation, and the shared
// count by at least both), and fails the benchmark otherwise, so that a zero
// can mean something.
void StartCountingAllocations(benchmark::State& state);
// The allocations since Start.
std::size_t StopCountingAllocations();
// The allocations since Start, counting on (to split a run by what its
// frames did).
std::size_t CountedAllocations();

// Stop, then report the count per iteration as the counter `name`.
void ReportAllocations(benchmark::State& state, const char* name);

}  // namespace Bench

#pragma once

#include <cstddef>

#include <benchmark/benchmark.h>

namespace Bench {

// Counts this thread's global allocations (operator new, replaced for the
// whole benchmark binary) between Start and Stop, so that a steady frame's
// figure is measured, not assumed. Start checks that the counter sees an
// allocation before its zero can mean anything, and fails the benchmark
// otherwise.
void StartCountingAllocations(benchmark::State& state);
// The allocations since Start.
std::size_t StopCountingAllocations();
// The allocations since Start, counting on (to split a run by what its
// frames did).
std::size_t CountedAllocations();

// Stop, then report the count per iteration as the counter `name`.
void ReportAllocations(benchmark::State& state, const char* name);

}  // namespace Bench

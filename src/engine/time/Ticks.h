#pragma once

#include <cmath>
#include <cstdint>

namespace Engine {

// All engine time is a whole number of nanoseconds. Clocks are derived from
// frame indices and added as integers, never summed as floats, so a run at a
// given frame rate lands every delay on the same frame every time.
using Ticks = std::int64_t;

inline constexpr Ticks TicksPerSecond = 1'000'000'000;

// Nearest tick; negative durations become zero.
inline Ticks SecondsToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<Ticks>(std::llround(seconds * static_cast<double>(TicksPerSecond)));
}

inline constexpr double TicksToSeconds(Ticks ticks) {
    return static_cast<double>(ticks) / static_cast<double>(TicksPerSecond);
}

}  // namespace Engine

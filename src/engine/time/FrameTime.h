#pragma once

#include <cstdint>

#include "engine/time/Ticks.h"

namespace Engine {

// The clocks of the current frame, as game code reads them.
struct FrameTime {
    // Frames ticked so far; the frame being run is number FrameCount.
    std::int64_t FrameCount = 0;
    // Game time at this frame: the sum of clamped frame deltas.
    Ticks Time = 0;
    // This frame's clamped delta.
    Ticks Delta = 0;
    // Time of the last fixed step taken; steps are FixedStep apart.
    Ticks FixedTime = 0;
    std::int64_t FixedStepCount = 0;
    // Real time since start-up: the simulated clock headless, the wall clock
    // in a window. Not clamped, and it keeps running in the background.
    Ticks RealTime = 0;

    double TimeSeconds() const { return TicksToSeconds(Time); }
    double DeltaSeconds() const { return TicksToSeconds(Delta); }
    double RealTimeSeconds() const { return TicksToSeconds(RealTime); }
};

}  // namespace Engine

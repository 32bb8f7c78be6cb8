#pragma once

#include <cstddef>

#include "engine/time/Ticks.h"

namespace Engine {

struct LoopSettings {
    // Frames per second of the simulated clock (headless runs and tests).
    int HeadlessFps = 60;
    // Physics and fixed-step sources run in steps of exactly this length.
    Ticks FixedStep = TicksPerSecond / 50;
    // A frame never advances game time by more than this, however long it took
    // (a hitch, a debugger stop, coming back from the background). With it the
    // fixed steps of one frame are bounded too: MaxFrameDelta / FixedStep.
    Ticks MaxFrameDelta = TicksPerSecond / 4;
    // Posted continuations run in one frame at most this many; the rest,
    // including those posted by continuations, wait for the next frame. It
    // only guards against a chain that posts itself forever.
    std::size_t MaxContinuationsPerFrame = 100'000;
};

}  // namespace Engine

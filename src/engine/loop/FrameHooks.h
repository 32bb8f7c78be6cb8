#pragma once

#include <functional>

#include "engine/time/Ticks.h"

namespace Engine {

// The engine services that take part in a frame, each at its own phase (see
// MainLoop). Any of them may be empty.
struct FrameHooks {
    // Phase 1: poll touch, mouse, keys, window and lifecycle events.
    std::function<void()> PollInput;
    // Phase 2, once per fixed step, before the fixed-step sources: physics and
    // trigger contacts, advanced by `step`.
    std::function<void(Ticks step)> PhysicsStep;
    // Phase 4, before the posted continuations are drained, headless only:
    // blocks until background jobs have finished and posted their results, so
    // a headless run repeats frame for frame.
    std::function<void()> WaitForBackgroundWork;
    // Phase 5.
    std::function<void()> UpdateTweens;
    // Phase 7; skipped for headless frames unless a frame asks for it.
    std::function<void()> Render;
};

}  // namespace Engine

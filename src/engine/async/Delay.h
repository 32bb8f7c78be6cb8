#pragma once

#include <coroutine>

#include "engine/core/Subscription.h"
#include "engine/loop/Scheduler.h"

namespace Engine {

// co_await Delay(scheduler, 0.3): resumes from the timers of the frame in
// which 0.3 s of game time have passed (0: the next frame). Destroying the
// waiting frame cancels the timer.
struct DelayAwaiter {
    Scheduler* Timers;
    double Seconds;
    Subscription Timer;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        Timer = Timers->After(Seconds, [waiting] { waiting.resume(); });
    }
    void await_resume() noexcept {}
};

inline DelayAwaiter Delay(Scheduler& scheduler, double seconds) { return DelayAwaiter{&scheduler, seconds, {}}; }

// co_await NextFrame(scheduler): resumes at the start of the next frame.
struct NextFrameAwaiter {
    Scheduler* Frames;
    Subscription Callback;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        Callback = Frames->NextFrame([waiting] { waiting.resume(); });
    }
    void await_resume() noexcept {}
};

inline NextFrameAwaiter NextFrame(Scheduler& scheduler) { return NextFrameAwaiter{&scheduler, {}}; }

}  // namespace Engine

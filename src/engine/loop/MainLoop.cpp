/*
 * Runs frames in a fixed order of phases, driven either by a caller's clock through RunFrame or by
 * a simulated one through RunFrames and Advance. RunFrame decides whether a frame ticks, merely
 * polls input in the background, or does nothing; Tick advances the shared FrameTime and then
 * calls hooks and scheduler lists in turn. Quit and pause changes are kept as flags, so that each
 * notification goes out once per change.
 */
#include "engine/loop/MainLoop.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Guard.h"

namespace Engine {

MainLoop::MainLoop(ILog& log, LoopSettings settings) : _log(log), _settings(settings), _scheduler(log) {
    // These bounds protect later arithmetic: SimulatedTime divides by the frame rate, and a fixed
    // step of zero would keep the loop in Tick from ending.
    if (_settings.HeadlessFps <= 0) throw std::invalid_argument("the headless frame rate must be positive");
    if (_settings.FixedStep <= 0) throw std::invalid_argument("the fixed step must be positive");
    if (_settings.MaxFrameDelta < _settings.FixedStep) {
        throw std::invalid_argument("the frame-time bound must be at least one fixed step");
    }
}

Ticks MainLoop::SimulatedTime(std::int64_t n) const {
    // Whole seconds first, so that no product passes 63 bits before the time
    // itself would (about 292 years); the same value as n * 1e9 / fps.
    const std::int64_t fps = _settings.HeadlessFps;
    // At 60 fps, frame 90 gives 1 * 1e9 + 30 * 1e9 / 60 = 1.5e9 ns.
    return n / fps * TicksPerSecond + n % fps * TicksPerSecond / fps;
}

void MainLoop::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !_quitRaised; ++i) {
        ++_simulatedFrames;
        RunFrame(SimulatedTime(_simulatedFrames));
    }
}

void MainLoop::Advance(double seconds) {
    // Counts from the end of the last simulated frame, so time too short for a frame is not
    // carried over: at 60 fps, Advance(0.01) runs none.
    const Ticks target = SimulatedTime(_simulatedFrames) + SecondsToTicks(seconds);
    while (!_quitRaised && SimulatedTime(_simulatedFrames + 1) <= target) {
        ++_simulatedFrames;
        RunFrame(SimulatedTime(_simulatedFrames));
    }
}

void MainLoop::RunFrame(Ticks realNow) {
    // A callback that calls RunFrame during a frame gets no nested frame.
    if (_quitRaised || _inFrame) return;
    _inFrame = true;
    if (_inBackground) {
        if (_hooks.PollInput) Guarded(_log, "input polling", _hooks.PollInput);
        // A resume seen by that poll starts ticking with the next frame.
    } else {
        Tick(realNow);
    }
    _inFrame = false;
    if (_quitRequested) RaiseQuit();
}

void MainLoop::Tick(Ticks realNow) {
    FrameTime& time = _scheduler._time;
    // A clock that steps back counts as no time, and so does the whole absence after a return from
    // the background.
    const Ticks raw = _backFromBackground ? 0 : std::max<Ticks>(realNow - _lastRealTime, 0);
    _backFromBackground = false;
    _lastRealTime = realNow;
    ++time.FrameCount;
    time.RealTime = realNow;
    time.Delta = std::min(raw, _settings.MaxFrameDelta);
    time.Time += time.Delta;

    // 1
    if (_hooks.PollInput) Guarded(_log, "input polling", _hooks.PollInput);
    _scheduler._nextFrame->DispatchOnce();

    // 2
    while (time.FixedTime + _settings.FixedStep <= time.Time) {
        // Advanced before the callbacks, so they see the end of their step. With 20 ms steps and
        // Time at 50 ms, two steps run and 10 ms stay for later frames.
        time.FixedTime += _settings.FixedStep;
        ++time.FixedStepCount;
        if (_hooks.PhysicsStep) {
            Guarded(_log, "physics step", [&] { _hooks.PhysicsStep(_settings.FixedStep); });
        }
        _scheduler._everyFixedStep->Dispatch();
    }

    // 3
    _scheduler._everyFrame->Dispatch();

    // 4
    _scheduler._timers->FireDue(time.Time);
    std::size_t budget = _settings.MaxContinuationsPerFrame;
    for (;;) {
        if (_hooks.WaitForBackgroundWork) Guarded(_log, "waiting for background work", _hooks.WaitForBackgroundWork);
        const std::size_t ran = _scheduler.DrainPosted(budget);
        // The budget is unsigned and shared by all passes of this frame, so the subtraction needs
        // ran to stay within it.
        budget -= ran;
        // Done when nothing is left (a background job may have posted while
        // the last batch ran) or the bound is reached.
        if (budget == 0 || (ran == 0 && !_scheduler.HasPosted())) break;
    }

    // 5
    if (_hooks.UpdateTweens) Guarded(_log, "tween update", _hooks.UpdateTweens);

    // 6
    _scheduler._endOfFrame->Dispatch();
    _scheduler.DeletePending();

    // 7
    if (_hooks.Render && (_renderEveryFrame || _renderRequested)) Guarded(_log, "render", _hooks.Render);
    // Background frames never get here, so a request made then waits for the next ticking frame.
    _renderRequested = false;
}

void MainLoop::Quit() {
    _quitRequested = true;
    if (!_inFrame) RaiseQuit();
}

void MainLoop::RaiseQuit() {
    if (_quitRaised) return;
    // Set before the dispatch, so a quit callback that calls Quit again does not raise it twice.
    _quitRaised = true;
    _scheduler._quit->DispatchOnce();
}

void MainLoop::SetFocused(bool focused) {
    const bool wasPaused = IsPaused();
    _focused = focused;
    UpdatePaused(wasPaused);
}

void MainLoop::SetInBackground(bool inBackground) {
    const bool wasPaused = IsPaused();
    // Only a real return sets this; a repeated false must not cost a running game a frame of time.
    if (_inBackground && !inBackground) _backFromBackground = true;
    _inBackground = inBackground;
    UpdatePaused(wasPaused);
}

void MainLoop::ReportLowMemory() { _scheduler._lowMemory->Dispatch(); }

void MainLoop::UpdatePaused(bool wasPaused) {
    const bool paused = IsPaused();
    // Losing focus and then going to the background is one pause, so the second change notifies
    // nobody.
    if (paused != wasPaused) _scheduler._pause->Dispatch(paused);
}

}  // namespace Engine

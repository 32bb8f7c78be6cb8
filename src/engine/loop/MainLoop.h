#pragma once

#include <cstdint>

#include "engine/core/ILog.h"
#include "engine/loop/FrameHooks.h"
#include "engine/loop/Scheduler.h"
#include "engine/time/FrameTime.h"
#include "engine/time/LoopSettings.h"

namespace Engine {

// The one place that defines the order of a frame. Each frame:
//   1. poll input; next-frame callbacks;
//   2. fixed steps from the accumulator (physics, then fixed-step sources);
//   3. every-frame sources;
//   4. due timers, then posted continuations (draining what they post, within
//      LoopSettings::MaxContinuationsPerFrame); headless, the loop first waits
//      there for the worker (FrameHooks::WaitForBackgroundWork), a window never;
//   5. tweens;
//   6. end-of-frame sources, then objects handed over for deletion;
//   7. render (headless: only when a frame asks for it).
//
// Game time advances by the frame's real delta clamped to MaxFrameDelta;
// fixed steps are taken while FixedTime + FixedStep <= Time. Headless, the
// real clock is simulated: frame n ends at n * 1e9 / HeadlessFps ns, computed
// from n so that no rounding accumulates.
class MainLoop {
public:
    explicit MainLoop(ILog& log, LoopSettings settings = {});
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    Scheduler& GetScheduler() { return _scheduler; }
    const FrameTime& Time() const { return _scheduler.Time(); }
    const LoopSettings& Settings() const { return _settings; }
    FrameHooks& Hooks() { return _hooks; }

    // Headless: run `count` frames of the simulated clock.
    void RunFrames(std::int64_t count);
    // Headless: run every frame of the simulated clock that ends within the
    // next `seconds` (0.2 s at 60 fps is 12 frames).
    void Advance(double seconds);
    // Simulated real time at the end of simulated frame `n`.
    Ticks SimulatedTime(std::int64_t n) const;

    // One frame at the given real time since start-up (the window's clock).
    void RunFrame(Ticks realNow);
    // A window renders every frame; headless frames render only on request.
    void SetRenderEveryFrame(bool renderEveryFrame) { _renderEveryFrame = renderEveryFrame; }
    // Makes the next frame render even headless (screenshots).
    void RequestRender() { _renderRequested = true; }

    // Ends the game: the quit notification is raised exactly once, at the end
    // of the current frame (at once outside a frame); no frame runs after it.
    void Quit();
    bool HasQuit() const { return _quitRaised; }

    // Lifecycle: losing focus only raises the pause notification; in the
    // background no frame ticks (input is still polled to see the return).
    // The first frame back from the background takes no game time, however
    // long the game was away: nothing jumps ahead on the return.
    void SetFocused(bool focused);
    void SetInBackground(bool inBackground);
    // The system is short of memory: raises the low-memory notification at
    // once; nothing pauses.
    void ReportLowMemory();
    bool IsPaused() const { return !_focused || _inBackground; }
    bool IsInBackground() const { return _inBackground; }

private:
    void Tick(Ticks realNow);
    void UpdatePaused(bool wasPaused);
    void RaiseQuit();

    ILog& _log;
    LoopSettings _settings;
    FrameHooks _hooks;
    Scheduler _scheduler;
    std::int64_t _simulatedFrames = 0;
    Ticks _lastRealTime = 0;
    bool _inFrame = false;
    bool _renderRequested = false;
    bool _renderEveryFrame = false;
    bool _quitRequested = false;
    bool _quitRaised = false;
    bool _focused = true;
    bool _inBackground = false;
    bool _backFromBackground = false;
};

}  // namespace Engine

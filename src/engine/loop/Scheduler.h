#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/ILog.h"
#include "engine/core/Subscription.h"
#include "engine/loop/CallbackList.h"
#include "engine/loop/TimerQueue.h"
#include "engine/time/FrameTime.h"

namespace Engine {

class MainLoop;

// What game code schedules on: timers on game time, the frame sources, the
// quit and pause notifications, and continuations posted from any thread.
// Everything but Post is main-thread only. Every callback runs guarded (an
// exception is logged and the frame goes on). Each method returns the
// subscription that ends the registration.
class Scheduler {
public:
    explicit Scheduler(ILog& log);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Once, `seconds` of game time from now (never in this frame).
    Subscription After(double seconds, std::function<void()> callback);
    // Every `seconds` of game time, first `seconds` from now; at most once a frame.
    Subscription Interval(double seconds, std::function<void()> callback);
    // Once, at the start of the next frame.
    Subscription NextFrame(std::function<void()> callback);
    Subscription EveryFrame(std::function<void()> callback);
    Subscription EveryFixedStep(std::function<void()> callback);
    Subscription EndOfFrame(std::function<void()> callback);
    // The application is quitting: raised exactly once.
    Subscription OnQuit(std::function<void()> callback);
    // True when the game loses focus or goes to the background, false when it
    // is back; raised on every change.
    Subscription OnPause(std::function<void(bool)> callback);
    // The system is short of memory and may end the process soon; play goes
    // on. Raised each time the system says so.
    Subscription OnLowMemory(std::function<void()> callback);

    // Runs `continuation` on the main thread in phase 4 of a later frame
    // (never inside the call that posts it). Safe from any thread.
    void Post(std::function<void()> continuation);

    // Frees `object` at the end of the current frame (after the end-of-frame
    // sources), so whoever still holds it during this frame finds it intact.
    template <class T>
    void DeleteAtEndOfFrame(std::unique_ptr<T> object) {
        _pendingDeletes.emplace_back(object.release(), [](void* p) { delete static_cast<T*>(p); });
    }

    const FrameTime& Time() const { return _time; }
    ILog& Log() { return _log; }
    // Timers started with After or Interval that have not fired (once) or
    // been cancelled.
    std::size_t PendingTimers() const { return _timers->PendingCount(); }

private:
    friend class MainLoop;
    using Deleter = void (*)(void*);

    void DeletePending();
    // Runs what was posted, including what those post in turn, up to `bound`
    // continuations; returns how many ran.
    std::size_t DrainPosted(std::size_t bound);
    bool HasPosted();

    ILog& _log;
    FrameTime _time;
    std::shared_ptr<TimerQueue> _timers;
    std::shared_ptr<CallbackList<>> _nextFrame;
    std::shared_ptr<CallbackList<>> _everyFrame;
    std::shared_ptr<CallbackList<>> _everyFixedStep;
    std::shared_ptr<CallbackList<>> _endOfFrame;
    std::shared_ptr<CallbackList<>> _quit;
    std::shared_ptr<CallbackList<bool>> _pause;
    std::shared_ptr<CallbackList<>> _lowMemory;

    std::mutex _postedMutex;
    std::vector<std::function<void()>> _posted;
    std::vector<std::function<void()>> _draining;
    std::size_t _drainIndex = 0;

    std::vector<std::unique_ptr<void, Deleter>> _pendingDeletes;
    std::vector<std::unique_ptr<void, Deleter>> _deleting;
};

}  // namespace Engine

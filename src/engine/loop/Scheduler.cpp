/*
 * Hands each callback to the source that will run it: a timer queue for delays and intervals, a
 * callback list for each frame event, and a mutex-guarded vector for continuations posted from
 * other threads. Timers and lists give back subscriptions; posted work and objects handed over for
 * deletion have none. DrainPosted and DeletePending form the private half, open to MainLoop as a
 * friend. Both swap a filling vector with a working one, so new arrivals never disturb the batch
 * in hand.
 */
#include "engine/loop/Scheduler.h"

#include "engine/core/Guard.h"

namespace Engine {

Scheduler::Scheduler(ILog& log)
    : _log(log),
      _timers(TimerQueue::Create(log)),
      _nextFrame(CallbackList<>::Create(log, "next-frame callback")),
      _everyFrame(CallbackList<>::Create(log, "every-frame callback")),
      _everyFixedStep(CallbackList<>::Create(log, "fixed-step callback")),
      _endOfFrame(CallbackList<>::Create(log, "end-of-frame callback")),
      _quit(CallbackList<>::Create(log, "quit callback")),
      _pause(CallbackList<bool>::Create(log, "pause callback")),
      _lowMemory(CallbackList<>::Create(log, "low-memory callback")) {}

Scheduler::~Scheduler() {
    // Objects handed over for deletion go before the sources they may still
    // hold subscriptions to.
    _pendingDeletes.clear();
}

Subscription Scheduler::After(double seconds, std::function<void()> callback) {
    return _timers->Start(_time.Time, SecondsToTicks(seconds), 0, std::move(callback));
}

Subscription Scheduler::Interval(double seconds, std::function<void()> callback) {
    // At least one tick, because the queue reads a period of 0 as a one-shot timer.
    const Ticks period = std::max<Ticks>(SecondsToTicks(seconds), 1);
    return _timers->Start(_time.Time, period, period, std::move(callback));
}

Subscription Scheduler::NextFrame(std::function<void()> callback) { return _nextFrame->Add(std::move(callback)); }
Subscription Scheduler::EveryFrame(std::function<void()> callback) { return _everyFrame->Add(std::move(callback)); }
Subscription Scheduler::EveryFixedStep(std::function<void()> callback) {
    return _everyFixedStep->Add(std::move(callback));
}
Subscription Scheduler::EndOfFrame(std::function<void()> callback) { return _endOfFrame->Add(std::move(callback)); }
Subscription Scheduler::OnQuit(std::function<void()> callback) { return _quit->Add(std::move(callback)); }
Subscription Scheduler::OnPause(std::function<void(bool)> callback) { return _pause->Add(std::move(callback)); }
Subscription Scheduler::OnLowMemory(std::function<void()> callback) { return _lowMemory->Add(std::move(callback)); }

void Scheduler::Post(std::function<void()> continuation) {
    std::lock_guard lock(_postedMutex);
    _posted.push_back(std::move(continuation));
}

bool Scheduler::HasPosted() {
    std::lock_guard lock(_postedMutex);
    return !_posted.empty();
}

std::size_t Scheduler::DrainPosted(std::size_t bound) {
    std::size_t ran = 0;
    while (ran < bound) {
        // A batch is taken over whole under the lock and run without it, so a continuation can
        // call Post without deadlock. When the bound cuts a batch short, the index keeps the
        // place: with 5 posted and a bound of 3, the next call starts at the fourth.
        if (_drainIndex >= _draining.size()) {
            _draining.clear();
            _drainIndex = 0;
            std::lock_guard lock(_postedMutex);
            if (_posted.empty()) break;
            _posted.swap(_draining);
        }
        // Moved out first: the continuation may post more, or destroy things
        // the batch refers to.
        std::function<void()> next = std::move(_draining[_drainIndex++]);
        Guarded(_log, "posted continuation", next);
        ++ran;
    }
    return ran;
}

void Scheduler::DeletePending() {
    // Destructors may hand over further objects; those go at the next end of frame.
    _deleting.swap(_pendingDeletes);
    // What destructors hand over lands in the other vector, so this one does not change while it
    // is being cleared.
    _deleting.clear();
}

}  // namespace Engine

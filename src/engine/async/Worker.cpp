/*
 * Runs queued jobs on one thread, with a mutex guarding the queue and both flags. Enqueue wakes
 * Loop through _wake; Loop signals _idle when the queue runs dry, which releases the waiting
 * callers. Jobs run with the mutex released, so they may enqueue more.
 */
#include "engine/async/Worker.h"

namespace Engine {

// _thread is declared last, so everything Loop touches exists before the thread starts.
Worker::Worker(Scheduler& mainThread) : _mainThread(mainThread), _thread([this] { Loop(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void Worker::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void Worker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && !_running; });
}

bool Worker::WaitIdleFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, limit, [this] { return _queue.empty() && !_running; });
}

std::size_t Worker::Outstanding() {
    std::lock_guard lock(_mutex);
    return _queue.size() + (_running ? 1 : 0);
}

void Worker::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping, and everything queued is done
        std::function<void()> job = std::move(_queue.front());
        _queue.pop_front();
        _running = true;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // Jobs report their own failures; one that escapes must not end the thread.
        }
        // Destroys the captures while unlocked and before _running clears, so waiters return after
        // they are gone.
        job = nullptr;
        lock.lock();
        _running = false;
        if (_queue.empty()) _idle.notify_all();
    }
}

}  // namespace Engine

#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "engine/loop/Scheduler.h"

namespace Engine {

// The one background thread: jobs run one at a time in the order given, and
// their results come back to the main thread through the scheduler's posted
// continuations. Headless runs hand WaitIdle to the loop (phase 4), so every
// result arrives in the same frame on every run.
class Worker {
public:
    explicit Worker(Scheduler& mainThread);
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // Finishes the jobs already queued, then stops the thread. Results posted
    // after the loop has stopped are never delivered.
    ~Worker();

    // Runs `job` on the worker thread. Safe from any thread.
    void Enqueue(std::function<void()> job);
    // Blocks until no job is queued or running.
    void WaitIdle();
    // The same, for at most `limit`; false when jobs were still outstanding.
    bool WaitIdleFor(std::chrono::milliseconds limit);
    std::size_t Outstanding();
    Scheduler& MainThread() { return _mainThread; }

    // co_await worker.Run(job): runs `job` on the worker, resumes on the main
    // thread with its result, or rethrows its exception there. The job must
    // own what it reads (capture by value): the waiting frame may be destroyed
    // while the job runs, and then its result is dropped.
    template <class F>
    auto Run(F job);

private:
    void Loop();

    Scheduler& _mainThread;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
};

namespace Detail {

template <class R>
struct WorkerJobState {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> Value{};
    std::exception_ptr Error;
    std::coroutine_handle<> Waiting;
    bool Abandoned = false;  // main thread only
};

template <class R, class F>
struct WorkerAwaiter {
    Worker* Target;
    F Job;
    std::shared_ptr<WorkerJobState<R>> State = std::make_shared<WorkerJobState<R>>();
    bool Resumed = false;

    WorkerAwaiter(Worker* target, F job) : Target(target), Job(std::move(job)) {}
    WorkerAwaiter(WorkerAwaiter&& other) noexcept
        : Target(other.Target), Job(std::move(other.Job)), State(std::move(other.State)), Resumed(other.Resumed) {}
    WorkerAwaiter(const WorkerAwaiter&) = delete;
    ~WorkerAwaiter() {
        // The waiting frame is gone before the result came back: drop it.
        if (State && State->Waiting && !Resumed) State->Abandoned = true;
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        State->Waiting = waiting;
        Scheduler* mainThread = &Target->MainThread();
        Target->Enqueue([state = State, job = std::move(Job), mainThread]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    job();
                } else {
                    state->Value.emplace(job());
                }
            } catch (...) {
                state->Error = std::current_exception();
            }
            mainThread->Post([state] {
                if (!state->Abandoned) state->Waiting.resume();
            });
        });
    }
    R await_resume() {
        Resumed = true;
        if (State->Error) std::rethrow_exception(State->Error);
        if constexpr (!std::is_void_v<R>) return std::move(*State->Value);
    }
};

}  // namespace Detail

template <class F>
auto Worker::Run(F job) {
    using R = std::invoke_result_t<F&>;
    return Detail::WorkerAwaiter<R, F>(this, std::move(job));
}

}  // namespace Engine

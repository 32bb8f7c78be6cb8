#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/async/TaskCancelled.h"
#include "engine/core/ILog.h"

namespace Engine {

// An owner whose member coroutines stop when it is disposed: it hands out a
// weak token that expires at disposal.
template <class T>
concept AsyncOwner = requires(const T& owner) {
    { owner.AsyncLifetime() } -> std::convertible_to<std::weak_ptr<const void>>;
};

namespace Detail {

// State shared by the promises of Task<T> and Task<void>.
//
// A task starts eagerly, like a plain call, and runs until its first real
// suspension. Every co_await in a task goes through CheckedAwaiter, which
// keeps the bookkeeping below:
// - `Suspended` is true while the frame waits in a co_await;
// - `Child` is the task this frame awaits, so the chain can tell whether its
//   innermost frame is the one running right now;
// - after each co_await the frame stops (TaskCancelled) if its owner was
//   disposed or a task up its chain was abandoned.
struct PromiseBase {
    std::coroutine_handle<> Continuation;
    PromiseBase* Parent = nullptr;
    PromiseBase* Child = nullptr;
    std::exception_ptr Error;
    std::weak_ptr<const void> Owner;
    bool HasOwner = false;
    bool Suspended = false;
    bool Cancelled = false;
    bool Abandoned = false;    // its Task went while it ran: stop at the next co_await
    bool SelfDestroy = false;  // nobody holds the frame: it destroys itself at its end
    ILog* UnhandledLog = nullptr;

    PromiseBase() = default;
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&...) {
        if constexpr (AsyncOwner<First>) {
            Owner = first.AsyncLifetime();
            HasOwner = true;
        }
    }

    bool ShouldStop() const {
        for (const PromiseBase* p = this; p != nullptr; p = p->Parent) {
            if (p->Abandoned || (p->HasOwner && p->Owner.expired())) return true;
        }
        return false;
    }

    // True while some frame of this chain is executing (not parked in a co_await).
    bool ChainRunning() const {
        const PromiseBase* p = this;
        while (p->Child != nullptr) p = p->Child;
        return !p->Suspended;
    }

    void Fail(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const TaskCancelled&) {
            Cancelled = true;
        } catch (...) {
            Error = error;
        }
    }

    void LogUnhandled() const {
        if (!Error || UnhandledLog == nullptr) return;
        try {
            std::rethrow_exception(Error);
        } catch (const std::exception& e) {
            UnhandledLog->Error(std::string("unhandled exception in async task: ") + e.what());
        } catch (...) {
            UnhandledLog->Error("unhandled non-standard exception in async task");
        }
    }
};

template <class Promise>
struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        PromiseBase& promise = handle.promise();
        if (promise.SelfDestroy) {
            promise.LogUnhandled();
            handle.destroy();
            return std::noop_coroutine();
        }
        if (promise.Continuation) return promise.Continuation;
        promise.LogUnhandled();
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class A>
decltype(auto) GetAwaiter(A&& awaitable) {
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); }) {
        return std::forward<A>(awaitable).operator co_await();
    } else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); }) {
        return operator co_await(std::forward<A>(awaitable));
    } else {
        return std::forward<A>(awaitable);
    }
}

// Wraps whatever a task awaits; see PromiseBase.
template <class Awaiter>
struct CheckedAwaiter {
    Awaiter Inner;
    PromiseBase& Promise;

    bool await_ready() {
        if (Promise.ShouldStop()) return true;
        return Inner.await_ready();
    }
    template <class P>
    auto await_suspend(std::coroutine_handle<P> handle) {
        Promise.Suspended = true;
        using Result = decltype(Inner.await_suspend(handle));
        if constexpr (std::is_same_v<Result, bool>) {
            const bool suspended = Inner.await_suspend(handle);
            if (!suspended) Promise.Suspended = false;
            return suspended;
        } else {
            return Inner.await_suspend(handle);
        }
    }
    decltype(auto) await_resume() {
        Promise.Suspended = false;
        Promise.Child = nullptr;
        if (Promise.ShouldStop()) throw TaskCancelled();
        return Inner.await_resume();
    }
};

}  // namespace Detail

template <class T = void>
class Task;

namespace Detail {

template <class T>
struct TaskPromise : PromiseBase {
    using PromiseBase::PromiseBase;
    std::optional<T> Value;

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    void unhandled_exception() { Fail(std::current_exception()); }
    template <class U>
    void return_value(U&& value) {
        Value.emplace(std::forward<U>(value));
    }
    template <class A>
    auto await_transform(A&& awaitable) {
        using Awaiter = std::remove_cvref_t<decltype(GetAwaiter(std::forward<A>(awaitable)))>;
        return CheckedAwaiter<Awaiter>{GetAwaiter(std::forward<A>(awaitable)), *this};
    }
    T TakeResult() {
        if (Error) std::rethrow_exception(Error);
        if (!Value) return T{};  // cancelled
        return std::move(*Value);
    }
};

template <>
struct TaskPromise<void> : PromiseBase {
    using PromiseBase::PromiseBase;

    Task<void> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    void unhandled_exception() { Fail(std::current_exception()); }
    void return_void() {}
    template <class A>
    auto await_transform(A&& awaitable) {
        using Awaiter = std::remove_cvref_t<decltype(GetAwaiter(std::forward<A>(awaitable)))>;
        return CheckedAwaiter<Awaiter>{GetAwaiter(std::forward<A>(awaitable)), *this};
    }
    void TakeResult() {
        if (Error) std::rethrow_exception(Error);
    }
};

}  // namespace Detail

// A coroutine's result, resumed on the main thread.
//
// - Starts at once and runs until its first suspension.
// - Awaiting a task resumes the awaiting coroutine as soon as the task
//   finishes, in the same turn of the loop: a chain of awaited steps costs no
//   extra frames. Leaf awaitables (asset loads, worker jobs, delays) resume
//   from the loop's phase 4, never inside the call that started them.
// - An exception passes through every await to the awaiting caller.
// - A member coroutine of an AsyncOwner stops after any co_await at which its
//   owner has been disposed; the task then completes with T{}.
// - Destroying an unfinished Task destroys its suspended frames (and their
//   pending awaits); one destroyed while its chain is running is abandoned
//   instead and stops at its next co_await.
//
// g++ 12 mishandles a co_await and a capturing lambda in one expression:
// keep each co_await a plain statement or initialisation.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return !_handle || _handle.done(); }
    // Finished because its owner was disposed.
    bool IsCancelled() const { return _handle && _handle.done() && _handle.promise().Cancelled; }
    bool HasFailed() const { return _handle && _handle.done() && _handle.promise().Error; }

    // The result of a finished task; rethrows its exception.
    decltype(auto) Result() { return _handle.promise().TakeResult(); }

    // Writes an exception the task ends with, and nobody awaits, to `log`.
    void LogUnhandledTo(ILog& log) {
        if (!_handle) return;
        _handle.promise().UnhandledLog = &log;
        if (_handle.done()) _handle.promise().LogUnhandled();
    }

    // Lets the coroutine run on by itself: its frame goes when it finishes,
    // and an exception it does not handle is written to `log`.
    void Detach(ILog& log) {
        if (!_handle) return;
        Handle handle = std::exchange(_handle, {});
        handle.promise().UnhandledLog = &log;
        if (handle.done()) {
            handle.promise().LogUnhandled();
            handle.destroy();
        } else {
            handle.promise().SelfDestroy = true;
        }
    }

    // Destroys the frame now (or abandons it if its chain is running).
    void Reset() {
        if (!_handle) return;
        Handle handle = std::exchange(_handle, {});
        if (handle.done() || !handle.promise().ChainRunning()) {
            handle.destroy();
        } else {
            handle.promise().Abandoned = true;
            handle.promise().SelfDestroy = true;
        }
    }

    struct Awaiter {
        Handle Awaited;
        bool await_ready() const noexcept { return !Awaited || Awaited.done(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            Detail::PromiseBase& parent = awaiting.promise();
            Detail::PromiseBase& child = Awaited.promise();
            child.Continuation = awaiting;
            child.Parent = &parent;
            parent.Child = &child;
        }
        decltype(auto) await_resume() {
            if (Awaited.promise().Parent) Awaited.promise().Parent->Child = nullptr;
            Awaited.promise().Parent = nullptr;
            Awaited.promise().Continuation = nullptr;
            return Awaited.promise().TakeResult();
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{_handle}; }

private:
    Handle _handle;
};

namespace Detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace Detail

}  // namespace Engine

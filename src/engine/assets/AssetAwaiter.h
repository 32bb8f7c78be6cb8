#pragma once

#include <coroutine>

#include "engine/assets/AssetHandle.h"

namespace Engine {

// co_await handle: resumes when the load completes (at once if it already
// has). The handle must outlive the wait; the result is read from it.
struct AssetAwaiter {
    AssetHandle* Handle;

    bool await_ready() const { return !Handle->IsValid() || Handle->IsDone() || Handle->IsReleased(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        Handle->OnCompleted([waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

inline AssetAwaiter operator co_await(AssetHandle& handle) { return AssetAwaiter{&handle}; }

}  // namespace Engine

#pragma once

#include <functional>

#include "engine/core/Subscription.h"

namespace Tidewren::Tools {

// The listening side of a ReactiveEvent, handed to whoever must not raise it.
template <class... Args>
class IReadOnlyReactiveEvent {
public:
    virtual ~IReadOnlyReactiveEvent() = default;
    // Called at once with the latest value, then on every Invoke.
    virtual Engine::Subscription Subscribe(std::function<void(const Args&...)> action) = 0;
    // Only the Invokes after subscribing.
    virtual Engine::Subscription SubscribeWithSkip(std::function<void(const Args&...)> action) = 0;
};

// The listening side of a ReactiveTrigger.
class IReadOnlyReactiveTrigger {
public:
    virtual ~IReadOnlyReactiveTrigger() = default;
    // Called on every later Invoke, never at subscription.
    virtual Engine::Subscription Subscribe(std::function<void()> action) = 0;
};

}  // namespace Tidewren::Tools

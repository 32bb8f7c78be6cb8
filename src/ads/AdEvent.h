#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/IDisposable.h"
#include "engine/core/Subscription.h"
#include "engine/reactive/Subject.h"

namespace Tidewren_Ads {

// The listening side of an ad network's event: Add subscribes a handler and
// returns its handle; disposing the handle removes the handler.
template <class... Args>
class IAdEvent {
public:
    using Handler = std::function<void(const Args&...)>;
    virtual ~IAdEvent() = default;
    virtual Engine::Subscription Add(Handler handler) = 0;
};

// A multicast callback without memory: a raise calls every handler in the
// order they were added, with the raise's arguments; with no handler it does
// nothing. A handler added during a raise is reached by it, one removed
// before it was reached is not. After Dispose nothing reaches anyone.
template <class... Args>
class AdEvent final : public IAdEvent<Args...>, public Engine::IDisposable {
public:
    using typename IAdEvent<Args...>::Handler;

    Engine::Subscription Add(Handler handler) override { return _handlers.Subscribe(std::move(handler)); }
    void Raise(const Args&... args) { _handlers.OnNext(args...); }
    std::size_t HandlerCount() const { return _handlers.SubscriberCount(); }

    void Dispose() noexcept override { _handlers.Dispose(); }

private:
    Engine::Subject<Args...> _handlers;
};

}  // namespace Tidewren_Ads

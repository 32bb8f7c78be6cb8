#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetAwaiter.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/async/Task.h"
#include "engine/async/TaskScope.h"
#include "engine/core/IDisposable.h"
#include "engine/core/ILog.h"
#include "engine/core/Subscription.h"
#include "engine/loop/Scheduler.h"
#include "framework/AddressableDisposer.h"

namespace Tidewren::Tools {

// An owner of everything it creates or subscribes to: registered items are
// disposed in registration order when the owner is disposed, then OnDispose
// runs. Disposing is not freeing: registered items stay allocated (and
// answer calls) until the owner itself is freed, because a trigger still
// calls listeners that were disposed during the same dispatch.
//
// Dispose runs its walk once: a second call, or one made from inside the
// walk, returns at once. The walk goes by index to the list's current size,
// so an item registered during it is disposed by it; an item registered on an
// owner already disposed is disposed at once. An item whose Dispose throws
// stops the walk and the error leaves Dispose with the owner not disposed; a
// later Dispose walks again (items already disposed ignore the repeat).
//
// Member coroutines of a BaseDisposable stop after any co_await at which it
// has been disposed (see Engine::Task).
class BaseDisposable : public virtual Engine::IDisposable {
public:
    BaseDisposable() = default;
    BaseDisposable(const BaseDisposable&) = delete;
    BaseDisposable& operator=(const BaseDisposable&) = delete;
    // Frees the registered items; it does not dispose them (dispose first).
    ~BaseDisposable() override;

    // Takes ownership; returns the item for the caller's field.
    template <class T>
        requires std::derived_from<T, Engine::IDisposable>
    T* AddForDisposal(std::unique_ptr<T> item) {
        T* raw = item.get();
        Register(std::unique_ptr<Engine::IDisposable>(std::move(item)));
        return raw;
    }

    // Constructs the item in place: AddForDisposal<ReactiveTrigger>().
    template <class T, class... Args>
        requires std::derived_from<T, Engine::IDisposable> && std::constructible_from<T, Args&&...>
    T* AddForDisposal(Args&&... args) {
        return AddForDisposal(std::make_unique<T>(std::forward<Args>(args)...));
    }

    Engine::Subscription* AddForDisposal(Engine::Subscription subscription) {
        return AddForDisposal(std::make_unique<Engine::Subscription>(std::move(subscription)));
    }

    void Dispose() final;

    // Loads an asset and keeps it loaded until this owner is disposed. Null
    // when the load failed or this owner was disposed meanwhile; the load is
    // released at once in both cases. An error thrown by the loader itself
    // passes to the caller.
    template <class T>
    Engine::Task<std::shared_ptr<const T>> LoadAssetAndTrackAsync(Engine::IAssetLoader& loader, std::string reference);

    // Disposes a registered item, unregisters it and hands it to the loop,
    // which frees it at the end of the frame. False if it is not registered
    // here. If its Dispose throws, it is still handed over and the error
    // leaves this call.
    bool ReleaseChild(Engine::IDisposable* child, Engine::Scheduler& scheduler);

    // Runs a fire-and-forget coroutine that ends with this owner: an
    // exception it leaves unhandled goes to `log`.
    void RunAsync(Engine::Task<void> task, Engine::ILog& log);

    bool IsDisposed() const { return _isDisposed; }
    std::weak_ptr<const void> AsyncLifetime() const { return _lifetime; }

protected:
    virtual void OnDispose() {}

private:
    void Register(std::unique_ptr<Engine::IDisposable> item);

    // Created on the first registration; never shrunk (a released child
    // leaves an empty slot).
    std::unique_ptr<std::vector<std::unique_ptr<Engine::IDisposable>>> _disposables;
    bool _isDisposed = false;
    bool _disposing = false;
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
    Engine::TaskScope* _tasks = nullptr;
};

template <class T>
Engine::Task<std::shared_ptr<const T>> BaseDisposable::LoadAssetAndTrackAsync(Engine::IAssetLoader& loader,
                                                                              std::string reference) {
    Engine::AssetHandle handle = loader.Load<T>(std::move(reference));
    co_await handle;
    // Had this owner been disposed while waiting, the coroutine would have
    // stopped above and the handle been released with the frame.
    if (!handle.Succeeded() || _isDisposed) {
        handle.Release();
        co_return nullptr;
    }
    std::shared_ptr<const T> asset = handle.Get<T>();
    AddForDisposal(std::make_unique<AddressableDisposer>(std::move(handle)));
    co_return asset;
}

}  // namespace Tidewren::Tools

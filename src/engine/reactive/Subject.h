#pragma once

#include <functional>
#include <memory>

#include "engine/core/IDisposable.h"
#include "engine/reactive/SubscriberList.h"

namespace Engine {

// A plain multicast source that remembers nothing. `OnNext` walks a growing
// list (see SubscriberList); `OnNextSnapshot` calls exactly the subscribers
// present when it starts. After Dispose nothing reaches anyone.
template <class... Args>
class Subject final : public IDisposable {
public:
    Subject() : _subscribers(SubscriberList<Args...>::Create()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() override { Dispose(); }

    Subscription Subscribe(std::function<void(const Args&...)> callback) {
        return _subscribers->Add(std::move(callback));
    }
    void OnNext(const Args&... args) { _subscribers->DispatchGrowing(args...); }
    void OnNextSnapshot(const Args&... args) { _subscribers->DispatchSnapshot(args...); }

    void Dispose() noexcept override { _subscribers->Close(); }
    bool IsDisposed() const { return _subscribers->IsClosed(); }
    std::size_t SubscriberCount() const { return _subscribers->Count(); }

private:
    std::shared_ptr<SubscriberList<Args...>> _subscribers;
};

}  // namespace Engine

#pragma once

#include <functional>
#include <memory>

#include "engine/core/IDisposable.h"
#include "engine/reactive/SubscriberList.h"

namespace Engine {

// The listening side of a reactive property.
template <class T>
class IReadOnlyReactiveProperty {
public:
    virtual ~IReadOnlyReactiveProperty() = default;
    virtual const T& Value() const = 0;
    // Calls `callback` at once with the current value, then on every notification.
    virtual Subscription Subscribe(std::function<void(const T&)> callback) = 0;
    // Only the notifications after subscribing.
    virtual Subscription SubscribeWithSkip(std::function<void(const T&)> callback) = 0;
};

// One value that replays to a new subscriber and notifies on change.
//
// Dispatch walks a growing list (a subscriber added by a callback is reached
// by the same dispatch). Each subscriber of a dispatch receives that
// dispatch's value: a callback that sets the property again runs a complete
// nested dispatch with the newer value first, then the outer dispatch goes on
// with its own value; the property holds the newest. After Dispose the
// subscriptions are ended, and new subscriptions and notifications reach no one.
template <class T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T>, public IDisposable {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T value) : _value(std::move(value)), _subscribers(SubscriberList<T>::Create()) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() override { Dispose(); }

    const T& Value() const override { return _value; }

    // Notifies only when the value changes.
    void SetValue(T value) {
        if (value == _value) return;
        SetValueAndForceNotify(std::move(value));
    }

    // Notifies even when the value equals the held one.
    void SetValueAndForceNotify(T value) {
        _value = std::move(value);
        if (_subscribers->IsClosed()) return;
        const T dispatched = _value;
        _subscribers->DispatchGrowing(dispatched);
    }

    Subscription Subscribe(std::function<void(const T&)> callback) override {
        if (_subscribers->IsClosed()) return {};
        const T current = _value;
        callback(current);
        return _subscribers->Add(std::move(callback));
    }

    Subscription SubscribeWithSkip(std::function<void(const T&)> callback) override {
        return _subscribers->Add(std::move(callback));
    }

    void Dispose() noexcept override { _subscribers->Close(); }
    bool IsDisposed() const { return _subscribers->IsClosed(); }
    std::size_t SubscriberCount() const { return _subscribers->Count(); }

private:
    T _value;
    std::shared_ptr<SubscriberList<T>> _subscribers;
};

}  // namespace Engine

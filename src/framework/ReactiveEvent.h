#pragma once

#include <functional>
#include <utility>

#include "engine/core/IDisposable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/IReadOnlyReactiveEvent.h"

namespace Tidewren::Tools {

// ReactiveEvent<T> and ReactiveEvent<T1, T2>.
template <class... Args>
class ReactiveEvent;

// An event that remembers its latest value (the default of T until the first
// Invoke). Invoke always notifies, even with an equal value.
//
// Dispatch walks a growing chain: a listener added by a callback during the
// dispatch is reached by it (one added with Subscribe thus hears the value
// twice: at subscription and from the dispatch); one whose subscription is
// disposed before it is reached is not called.
//
// Re-entrant Invoke: a callback that invokes the same event runs a complete
// nested dispatch of the new value at once; the outer dispatch then goes on
// delivering its own value to the listeners it has not reached. The event
// holds the newest value.
template <class T>
class ReactiveEvent<T> final : public IReadOnlyReactiveEvent<T>, public virtual Engine::IDisposable {
public:
    ReactiveEvent() = default;

    Engine::Subscription Subscribe(std::function<void(const T&)> action) override {
        return _property.Subscribe(std::move(action));
    }
    Engine::Subscription SubscribeWithSkip(std::function<void(const T&)> action) override {
        return _property.SubscribeWithSkip(std::move(action));
    }
    void Invoke(T obj) { _property.SetValueAndForceNotify(std::move(obj)); }
    // The latest value.
    const T& Value() const { return _property.Value(); }

    // Ends every subscription; later Invokes reach no one.
    void Dispose() noexcept override { _property.Dispose(); }

private:
    Engine::ReactiveProperty<T> _property;
};

// The two-argument event: the same rules over a stored pair.
template <class T1, class T2>
class ReactiveEvent<T1, T2> final : public IReadOnlyReactiveEvent<T1, T2>, public virtual Engine::IDisposable {
public:
    struct Entry {
        T1 arg1{};
        T2 arg2{};
    };

    ReactiveEvent() = default;
    // Seeds the first entry, which a Subscribe before any Invoke receives.
    ReactiveEvent(T1 arg1, T2 arg2) : _property(Entry{std::move(arg1), std::move(arg2)}) {}

    Engine::Subscription Subscribe(std::function<void(const T1&, const T2&)> action) override {
        return _property.Subscribe(Unpack(std::move(action)));
    }
    Engine::Subscription SubscribeWithSkip(std::function<void(const T1&, const T2&)> action) override {
        return _property.SubscribeWithSkip(Unpack(std::move(action)));
    }
    void Invoke(T1 arg1, T2 arg2) { _property.SetValueAndForceNotify(Entry{std::move(arg1), std::move(arg2)}); }
    const Entry& Value() const { return _property.Value(); }

    void Dispose() noexcept override { _property.Dispose(); }

private:
    static std::function<void(const Entry&)> Unpack(std::function<void(const T1&, const T2&)> action) {
        return [action = std::move(action)](const Entry& entry) {
            if (action) action(entry.arg1, entry.arg2);
        };
    }

    Engine::ReactiveProperty<Entry> _property;
};

}  // namespace Tidewren::Tools

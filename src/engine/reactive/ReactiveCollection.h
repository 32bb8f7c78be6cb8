/*
 * Keeps a vector and announces its changes through two subjects. Add, Insert and RemoveAt change
 * the vector first and notify afterwards, so a callback already finds the new contents; Remove and
 * Clear go through RemoveAt and notify the same way.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/IDisposable.h"
#include "engine/reactive/Subject.h"

namespace Engine {

// A list that notifies additions and removals with the item's index.
template <class T>
class ReactiveCollection final : public IDisposable {
public:
    ReactiveCollection() = default;
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    void Add(T item) {
        _items.push_back(std::move(item));
        const std::size_t index = _items.size() - 1;
        // Subscribers get a copy, not a reference into the vector: a callback that adds again may
        // reallocate the storage and leave such a reference dangling.
        const T added = _items.back();
        _added.OnNext(index, added);
    }

    // An index past the end is clamped: with 3 items, inserting at 10 stores at 3 and reports 3.
    void Insert(std::size_t index, T item) {
        index = std::min(index, _items.size());
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), item);
        _added.OnNext(index, item);
    }

    // Removes the first item equal to `item`; false if there is none.
    bool Remove(const T& item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return false;
        RemoveAt(static_cast<std::size_t>(it - _items.begin()));
        return true;
    }

    // An index out of range throws from `at` before anything changes. The item is moved out first
    // so that it outlives the erase and can still be passed on.
    void RemoveAt(std::size_t index) {
        T removed = std::move(_items.at(index));
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        _removed.OnNext(index, removed);
    }

    // Removes every item, last first, notifying each.
    void Clear() {
        while (!_items.empty()) RemoveAt(_items.size() - 1);
    }

    std::size_t Count() const { return _items.size(); }
    const T& operator[](std::size_t index) const { return _items.at(index); }
    const std::vector<T>& Items() const { return _items; }

    Subscription ObserveAdd(std::function<void(const std::size_t&, const T&)> callback) {
        return _added.Subscribe(std::move(callback));
    }
    Subscription ObserveRemove(std::function<void(const std::size_t&, const T&)> callback) {
        return _removed.Subscribe(std::move(callback));
    }

    // Ends the notifications only; the items stay, and later changes go unannounced.
    void Dispose() noexcept override {
        _added.Dispose();
        _removed.Dispose();
    }

private:
    std::vector<T> _items;
    Subject<std::size_t, T> _added;
    Subject<std::size_t, T> _removed;
};

}  // namespace Engine

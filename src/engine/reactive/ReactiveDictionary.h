#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/IDisposable.h"
#include "engine/reactive/Subject.h"

namespace Engine {

// A dictionary that keeps its keys in insertion order (the save file lists
// them in that order) and notifies additions and replacements. Meant for the
// game's small tables (resource amounts, zone states): lookups are linear.
template <class K, class V>
class ReactiveDictionary final : public IDisposable {
public:
    struct Replacement {
        K Key;
        V OldValue;
        V NewValue;
    };

    ReactiveDictionary() = default;
    ReactiveDictionary(const ReactiveDictionary&) = delete;
    ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;

    // Adds the key at the end, or replaces its value in place (notified even
    // when the value is equal, like any assignment).
    void Set(const K& key, V value) {
        if (auto* entry = Find(key)) {
            Replacement replacement{key, std::move(entry->second), value};
            entry->second = std::move(value);
            _replaced.OnNext(replacement);
            return;
        }
        _items.emplace_back(key, value);
        _added.OnNext(key, value);
    }

    // Adds a new key; returns false (and changes nothing) if it exists.
    bool TryAdd(const K& key, V value) {
        if (Find(key)) return false;
        Set(key, std::move(value));
        return true;
    }

    bool Remove(const K& key) {
        auto it = std::find_if(_items.begin(), _items.end(), [&](const auto& item) { return item.first == key; });
        if (it == _items.end()) return false;
        std::pair<K, V> removed = std::move(*it);
        _items.erase(it);
        _removed.OnNext(removed.first, removed.second);
        return true;
    }

    bool Contains(const K& key) const { return Find(key) != nullptr; }
    const V* TryGet(const K& key) const {
        const auto* entry = Find(key);
        return entry ? &entry->second : nullptr;
    }
    std::optional<V> Get(const K& key) const {
        const auto* entry = Find(key);
        return entry ? std::optional<V>(entry->second) : std::nullopt;
    }
    std::size_t Count() const { return _items.size(); }
    const std::vector<std::pair<K, V>>& Items() const { return _items; }

    // Observing changes nothing held, so a read-only dictionary may be observed.
    Subscription ObserveAdd(std::function<void(const K&, const V&)> callback) const {
        return _added.Subscribe(std::move(callback));
    }
    Subscription ObserveReplace(std::function<void(const Replacement&)> callback) const {
        return _replaced.Subscribe(std::move(callback));
    }
    Subscription ObserveRemove(std::function<void(const K&, const V&)> callback) const {
        return _removed.Subscribe(std::move(callback));
    }

    void Dispose() noexcept override {
        _added.Dispose();
        _replaced.Dispose();
        _removed.Dispose();
    }

private:
    std::pair<K, V>* Find(const K& key) {
        for (auto& item : _items) {
            if (item.first == key) return &item;
        }
        return nullptr;
    }
    const std::pair<K, V>* Find(const K& key) const {
        for (const auto& item : _items) {
            if (item.first == key) return &item;
        }
        return nullptr;
    }

    std::vector<std::pair<K, V>> _items;
    mutable Subject<K, V> _added;
    mutable Subject<Replacement> _replaced;
    mutable Subject<K, V> _removed;
};

}  // namespace Engine

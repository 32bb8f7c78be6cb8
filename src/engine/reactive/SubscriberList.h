#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LiveRegistrations.h"
#include "engine/core/Subscription.h"

namespace Engine {

// The subscribers of one reactive source, in subscription order, with the two
// dispatch rules the game uses:
// - Growing (events, properties, subjects): the walk goes to the end of the
//   list as it stands at each step, so a subscriber added during the dispatch
//   is reached by it; one removed before it was reached is not called.
// - Snapshot (triggers): the set is fixed when the dispatch starts; one added
//   during it waits for the next, one removed during it is still called.
// Dispatches may nest (a callback raising the same source): each runs to its
// end before the outer one goes on. A callback's exception leaves the
// dispatch to its caller. Only Add allocates.
template <class... Args>
class SubscriberList final : public ISubscriptionSource,
                             public std::enable_shared_from_this<SubscriberList<Args...>> {
public:
    using Callback = std::function<void(const Args&...)>;

    static std::shared_ptr<SubscriberList> Create() { return std::shared_ptr<SubscriberList>(new SubscriberList()); }
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;
    ~SubscriberList() override { LiveRegistrations::Ended(Count()); }

    Subscription Add(Callback callback) {
        if (_closed) return {};
        const std::uint64_t id = ++_lastId;
        _entries.push_back(Entry{id, std::make_unique<Callback>(std::move(callback)), true, 0});
        LiveRegistrations::Added();
        return Subscription(this->weak_from_this(), id);
    }

    void DispatchGrowing(const Args&... args) {
        DepthGuard guard(*this);
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].Alive) (*_entries[i].Fn)(args...);
        }
    }

    void DispatchSnapshot(const Args&... args) {
        DepthGuard guard(*this);
        const std::uint64_t serial = guard.Serial;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& entry = _entries[i];
            if (entry.Alive || entry.RemovedAt >= serial) (*entry.Fn)(args...);
        }
    }

    void Unsubscribe(std::uint64_t id) noexcept override {
        auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                                   [](const Entry& entry, std::uint64_t key) { return entry.Id < key; });
        if (it == _entries.end() || it->Id != id || !it->Alive) return;
        LiveRegistrations::Ended();
        if (_depth > 0) {
            it->Alive = false;
            it->RemovedAt = _serial;
            _hasDead = true;
        } else {
            _entries.erase(it);
        }
    }

    // Ends every subscription; later Adds are refused (they return an empty
    // subscription) and dispatches reach no one.
    void Close() noexcept {
        _closed = true;
        LiveRegistrations::Ended(Count());
        for (auto& entry : _entries) {
            if (entry.Alive) {
                entry.Alive = false;
                entry.RemovedAt = 0;
            }
        }
        _hasDead = true;
        if (_depth == 0) Compact();
    }

    bool IsClosed() const { return _closed; }
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.Alive; }));
    }

private:
    struct Entry {
        std::uint64_t Id;
        std::unique_ptr<Callback> Fn;  // on the heap: stays put while it runs
        bool Alive;
        std::uint64_t RemovedAt;  // serial of the dispatch running when it was removed
    };

    struct DepthGuard {
        explicit DepthGuard(SubscriberList& list) : List(list), Serial(++list._serial) { ++List._depth; }
        ~DepthGuard() {
            if (--List._depth == 0 && List._hasDead) List.Compact();
        }
        SubscriberList& List;
        std::uint64_t Serial;
    };

    SubscriberList() = default;

    void Compact() noexcept {
        std::erase_if(_entries, [](const Entry& e) { return !e.Alive; });
        _hasDead = false;
    }

    std::vector<Entry> _entries;
    std::uint64_t _lastId = 0;
    std::uint64_t _serial = 0;
    int _depth = 0;
    bool _hasDead = false;
    bool _closed = false;
};

}  // namespace Engine

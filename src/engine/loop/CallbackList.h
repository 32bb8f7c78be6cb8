#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/ILog.h"
#include "engine/core/LiveRegistrations.h"
#include "engine/core/Subscription.h"

namespace Engine {

// The callbacks of one frame source (every frame, every fixed step, end of
// frame, next frame, quit, pause), called in the order they were added.
//
// Dispatch rules: a callback added during a dispatch is first called by the
// next dispatch; one removed during a dispatch before it was reached is not
// called. Each callback runs guarded. Only Add allocates; a dispatch and a
// removal never do.
template <class... Args>
class CallbackList final : public ISubscriptionSource,
                           public std::enable_shared_from_this<CallbackList<Args...>> {
public:
    using Callback = std::function<void(Args...)>;

    static std::shared_ptr<CallbackList> Create(ILog& log, std::string name) {
        return std::shared_ptr<CallbackList>(new CallbackList(log, std::move(name)));
    }
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList() override { LiveRegistrations::Ended(Size()); }

    Subscription Add(Callback callback) {
        const std::uint64_t id = ++_lastId;
        // The callback lives on the heap so that it stays put while it runs,
        // whatever it adds to this list.
        _entries.push_back(Entry{id, std::make_unique<Callback>(std::move(callback)), true});
        LiveRegistrations::Added();
        return Subscription(this->weak_from_this(), id);
    }

    void Dispatch(Args... args) { Walk(false, args...); }

    // Calls each callback present at the start once and removes it.
    void DispatchOnce(Args... args) { Walk(true, args...); }

    void Unsubscribe(std::uint64_t id) noexcept override {
        auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                                   [](const Entry& entry, std::uint64_t key) { return entry.Id < key; });
        if (it == _entries.end() || it->Id != id || !it->Alive) return;
        LiveRegistrations::Ended();
        if (_depth > 0) {
            it->Alive = false;
            _hasDead = true;
        } else {
            _entries.erase(it);
        }
    }

    std::size_t Size() const {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.Alive; }));
    }

private:
    struct Entry {
        std::uint64_t Id;
        std::unique_ptr<Callback> Fn;
        bool Alive;
    };

    CallbackList(ILog& log, std::string name) : _log(log), _name(std::move(name)) {}

    void Walk(bool once, Args... args) {
        ++_depth;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].Alive) continue;
            Callback* fn = _entries[i].Fn.get();
            if (once) {
                LiveRegistrations::Ended();
                _entries[i].Alive = false;
                _hasDead = true;
            }
            Guarded(_log, _name, [&] { (*fn)(args...); });
        }
        if (--_depth == 0 && _hasDead) {
            std::erase_if(_entries, [](const Entry& e) { return !e.Alive; });
            _hasDead = false;
        }
    }

    ILog& _log;
    std::string _name;
    std::vector<Entry> _entries;
    std::uint64_t _lastId = 0;
    int _depth = 0;
    bool _hasDead = false;
};

}  // namespace Engine

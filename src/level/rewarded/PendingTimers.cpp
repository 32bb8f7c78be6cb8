#include "level/rewarded/PendingTimers.h"

#include <utility>

namespace Tidewren {

// The timer's own handle goes before its callback runs, so a callback that
// starts or clears timers finds the set as it is.
void PendingTimers::After(double seconds, std::function<void()> callback) {
    const std::uint64_t id = _nextId++;
    _timers.emplace(id, _scheduler.After(seconds, [this, id, callback = std::move(callback)] {
        _timers.erase(id);
        callback();
    }));
}

}  // namespace Tidewren

#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/IDisposable.h"
#include "engine/core/Subscription.h"
#include "engine/loop/Scheduler.h"

namespace Tidewren {

// One-shot timers that may overlap: each forgets itself when it fires, and
// Clear (or Dispose) ends every one still pending. Unlike a single timer
// field, starting one never cancels another: two openings of one item pay
// twice.
class PendingTimers final : public Engine::IDisposable {
public:
    explicit PendingTimers(Engine::Scheduler& scheduler) : _scheduler(scheduler) {}

    void After(double seconds, std::function<void()> callback);
    void Clear() { _timers.clear(); }
    std::size_t Count() const { return _timers.size(); }
    void Dispose() noexcept override { _timers.clear(); }

private:
    Engine::Scheduler& _scheduler;
    std::map<std::uint64_t, Engine::Subscription> _timers;
    std::uint64_t _nextId = 0;
};

}  // namespace Tidewren

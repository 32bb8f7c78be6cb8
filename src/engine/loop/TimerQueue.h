#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ILog.h"
#include "engine/core/Subscription.h"
#include "engine/time/Ticks.h"

namespace Engine {

// One-shot timers and intervals on game time.
//
// Rules: a timer fires in the first frame whose game time has reached its due
// time, and never earlier than the frame after it was started (a zero delay
// means "next frame"). Timers due in the same frame fire in due-time order,
// then in the order they were started. A cancelled timer never fires, even
// when it was due in this frame; cancelling is idempotent and may come from
// the timer's own callback. An interval fires at most once per frame: after a
// long frame it fires once and its next due time stays on its own grid
// (start + k * period), skipping the periods that were missed.
class TimerQueue final : public ISubscriptionSource, public std::enable_shared_from_this<TimerQueue> {
public:
    static std::shared_ptr<TimerQueue> Create(ILog& log);

    Subscription Start(Ticks now, Ticks delay, Ticks period, std::function<void()> callback);
    // Fires every timer due at `now`.
    void FireDue(Ticks now);
    void Unsubscribe(std::uint64_t id) noexcept override;

    std::size_t PendingCount() const { return _liveCount; }

private:
    struct Slot {
        std::function<void()> Fn;
        Ticks Period = 0;
        std::uint32_t Generation = 0;
        bool Live = false;
    };
    struct Due {
        Ticks Time;
        std::uint64_t Sequence;
        std::uint32_t SlotIndex;
        std::uint32_t Generation;
    };

    explicit TimerQueue(ILog& log) : _log(log) {}
    void Release(std::uint32_t slotIndex);
    void PushDue(const Due& due);
    Due PopDue();

    ILog& _log;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Due> _heap;  // min-heap on (Time, Sequence)
    std::uint64_t _nextSequence = 0;
    std::size_t _liveCount = 0;
};

}  // namespace Engine

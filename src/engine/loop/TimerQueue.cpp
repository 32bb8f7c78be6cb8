/*
 * Keeps callbacks in reusable slots and their due times in a separate heap, tied together by slot
 * index and generation. Start fills a slot and queues a due entry; FireDue pops entries up to the
 * given time and runs their callbacks. Cancelling releases the slot and bumps its generation, and
 * the stale heap entry stays until it reaches the top and is dropped there.
 */
#include "engine/loop/TimerQueue.h"

#include <algorithm>

#include "engine/core/Guard.h"

namespace Engine {
namespace {

// Heap order for std::push_heap: the earliest (time, sequence) on top.
bool Later(const auto& a, const auto& b) {
    // Reversed comparison, since the standard heap keeps its largest element in front.
    return a.Time != b.Time ? a.Time > b.Time : a.Sequence > b.Sequence;
}

// Slot 3 at generation 2 gives 2 * 2^32 + 3.
std::uint64_t MakeId(std::uint32_t slot, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(generation) << 32) | slot;
}

}  // namespace

std::shared_ptr<TimerQueue> TimerQueue::Create(ILog& log) {
    return std::shared_ptr<TimerQueue>(new TimerQueue(log));
}

Subscription TimerQueue::Start(Ticks now, Ticks delay, Ticks period, std::function<void()> callback) {
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.Fn = std::move(callback);
    slot.Period = period;
    slot.Live = true;
    ++_liveCount;
    // With at least one tick added, the entry is not yet due at the `now` it was started with.
    PushDue(Due{now + std::max<Ticks>(delay, 1), _nextSequence++, index, slot.Generation});
    return Subscription(weak_from_this(), MakeId(index, slot.Generation));
}

void TimerQueue::FireDue(Ticks now) {
    while (!_heap.empty() && _heap.front().Time <= now) {
        const Due due = PopDue();
        Slot& slot = _slots[due.SlotIndex];
        if (!slot.Live || slot.Generation != due.Generation) continue;  // cancelled

        // The callback is moved out while it runs: it may cancel its own timer
        // or start new ones (which may move the slot storage).
        std::function<void()> fn = std::move(slot.Fn);
        const std::uint32_t index = due.SlotIndex;
        const std::uint32_t generation = due.Generation;
        if (slot.Period <= 0) {
            // Released before the call, so cancelling from inside finds a newer generation and
            // does nothing.
            Release(index);
            Guarded(_log, "timer callback", fn);
            continue;
        }
        const Ticks period = slot.Period;
        // Due at 100 with period 30 and now 175: two periods missed, next due 100 + 3 * 30 = 190.
        // That is past `now`, so this loop cannot pop it again.
        const Ticks missed = (now - due.Time) / period;
        PushDue(Due{due.Time + (missed + 1) * period, due.Sequence, index, generation});
        Guarded(_log, "interval callback", fn);
        // Looked up again, as the callback may have grown the slot storage. The function goes back
        // only if the timer was not cancelled meanwhile.
        Slot& after = _slots[index];
        if (after.Live && after.Generation == generation) after.Fn = std::move(fn);
    }
}

void TimerQueue::Unsubscribe(std::uint64_t id) noexcept {
    const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    if (index >= _slots.size()) return;
    const Slot& slot = _slots[index];
    if (!slot.Live || slot.Generation != generation) return;
    Release(index);
}

void TimerQueue::Release(std::uint32_t slotIndex) {
    Slot& slot = _slots[slotIndex];
    slot.Live = false;
    ++slot.Generation;
    slot.Fn = nullptr;
    --_liveCount;
    _freeSlots.push_back(slotIndex);
}

void TimerQueue::PushDue(const Due& due) {
    _heap.push_back(due);
    std::push_heap(_heap.begin(), _heap.end(), [](const Due& a, const Due& b) { return Later(a, b); });
}

TimerQueue::Due TimerQueue::PopDue() {
    std::pop_heap(_heap.begin(), _heap.end(), [](const Due& a, const Due& b) { return Later(a, b); });
    const Due due = _heap.back();
    _heap.pop_back();
    return due;
}

}  // namespace Engine

/*
 * Keeps one running sum and one timer per resource type, and pays the sum, cut to 32 bits, when
 * that timer runs out.
 */
#include "level/player/BatchedCredits.h"

#include <limits>

namespace Tidewren {

std::size_t BatchedCredits::IndexOf(ResourceType type) {
    const auto value = static_cast<std::int32_t>(type);
    // Numbers outside 0..23 share slot 0: both -1 and 24 give index 0.
    return value >= 0 && static_cast<std::size_t>(value) < Slots ? static_cast<std::size_t>(value) : 0;
}

void BatchedCredits::Add(ResourceType type, std::int32_t amount) {
    Slot& slot = _slots[IndexOf(type)];
    slot.Sum += amount;
    slot.Timer = _scheduler.After(_delay, [this, type] {
        Slot& due = _slots[IndexOf(type)];
        constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
        const auto sum = static_cast<std::int32_t>(due.Sum > most ? most : (due.Sum < -most ? -most : due.Sum));
        // Zeroed before paying, so an Add made from within _pay starts a new sum.
        due.Sum = 0;
        _pay(type, sum);
    });
}

void BatchedCredits::Clear() {
    for (Slot& slot : _slots) {
        slot.Timer.Dispose();
        slot.Sum = 0;
    }
}

std::int32_t BatchedCredits::Pending(ResourceType type) const {
    return static_cast<std::int32_t>(_slots[IndexOf(type)].Sum);
}

}  // namespace Tidewren

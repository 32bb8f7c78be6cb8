#pragma once

#include <atomic>
#include <cstddef>

namespace Engine {

// How many callbacks are registered with the callback lists and subscriber
// lists of the whole process right now: each list counts its own in and out,
// a list that goes away takes its live callbacks with it. A soak run watches
// it to see listeners that outlive what they listened for. One relaxed
// counter: a registration costs an increment, never an allocation.
class LiveRegistrations {
public:
    static void Added() noexcept { _count.fetch_add(1, std::memory_order_relaxed); }
    static void Ended(std::size_t count = 1) noexcept { _count.fetch_sub(count, std::memory_order_relaxed); }
    static std::size_t Count() noexcept { return _count.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<std::size_t> _count{0};
};

}  // namespace Engine

#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Subscription.h"
#include "engine/loop/Scheduler.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Credits that arrive in bursts and are paid out as one sum per type: each
// amount added restarts its type's timer, and `delay` seconds after the last
// one the type's sum goes to `pay` and starts again from 0. Types never mix:
// a block and an apple in one burst are a block and an apple. Destroying the
// batch drops what has not been paid.
class BatchedCredits {
public:
    using Pay = std::function<void(ResourceType type, std::int32_t amount)>;

    BatchedCredits(Engine::Scheduler& scheduler, double delay, Pay pay)
        : _scheduler(scheduler), _delay(delay), _pay(std::move(pay)) {}

    void Add(ResourceType type, std::int32_t amount);
    std::int32_t Pending(ResourceType type) const;
    // Drops every pending sum and timer.
    void Clear();

private:
    // Resource numbers run from 0 to 23.
    static constexpr std::size_t Slots = 24;
    struct Slot {
        std::int64_t Sum = 0;
        Engine::Subscription Timer;
    };
    static std::size_t IndexOf(ResourceType type);

    Engine::Scheduler& _scheduler;
    double _delay;
    Pay _pay;
    std::array<Slot, Slots> _slots;
};

}  // namespace Tidewren

#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/IDisposable.h"

namespace Engine {

// Whatever hands out subscriptions: a callback list, the timer queue, a
// reactive property. Unsubscribe must accept ids it no longer knows.
class ISubscriptionSource {
public:
    virtual ~ISubscriptionSource() = default;
    virtual void Unsubscribe(std::uint64_t id) noexcept = 0;
};

// A small handle that ends one registration. It holds its source weakly, so it
// stays safe when the source was destroyed first. Dispose is idempotent and
// never throws; destroying the handle disposes it too, so a registration never
// outlives the object that stores its handle.
class [[nodiscard]] Subscription final : public IDisposable {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ISubscriptionSource> source, std::uint64_t id) noexcept
        : _source(std::move(source)), _id(id) {}
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() override { Dispose(); }

    void Dispose() noexcept override;

    // False once disposed (or for a default-constructed handle); it does not
    // notice a one-shot source that has already finished.
    bool IsActive() const noexcept { return !_source.expired(); }

private:
    std::weak_ptr<ISubscriptionSource> _source;
    std::uint64_t _id = 0;
};

}  // namespace Engine

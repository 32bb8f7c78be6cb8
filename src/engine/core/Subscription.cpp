/*
 * Moves and ends registrations, so that one handle at a time is responsible for each.
 */
#include "engine/core/Subscription.h"

namespace Engine {

Subscription::Subscription(Subscription&& other) noexcept
    : _source(std::move(other._source)), _id(other._id) {
    other._source.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the registration held so far, which would otherwise lose its handle.
        Dispose();
        _source = std::move(other._source);
        _id = other._id;
        other._source.reset();
    }
    return *this;
}

void Subscription::Dispose() noexcept {
    if (auto source = _source.lock()) {
        // Cleared before the call, so a nested Dispose finds nothing left to end.
        _source.reset();
        source->Unsubscribe(_id);
    } else {
        _source.reset();
    }
}

}  // namespace Engine

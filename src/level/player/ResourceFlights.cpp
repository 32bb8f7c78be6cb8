/*
 * Flies pooled tokens along a jump tween and runs a callback when they land. Play records each
 * token in a slot of _flights, and Land finds that slot again by the token's address, frees it,
 * returns the token and only then calls back. The destructor returns the tokens still in the air
 * without running their callbacks.
 */
#include "level/player/ResourceFlights.h"

#include "engine/scene/SceneObject.h"

namespace Tidewren {

void ResourceFlights::SetTemplate(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> token) {
    if (!token) return;
    auto& own = _ownPools[type];
    own = std::make_unique<Tools::ObjectPool>(_instantiator, &_tweens, std::move(token));
    _pools[type] = own.get();
}

void ResourceFlights::SetPool(ResourceType type, Tools::ObjectPool& pool) {
    _ownPools.erase(type);
    _pools[type] = &pool;
}

// Given back, a token's tweens end, and with them the landing that would
// have called into these flights.
ResourceFlights::~ResourceFlights() {
    for (Flight& flight : _flights) {
        // Token is null in a slot whose flight has landed, and the handle gives null once the
        // object no longer exists; either way there is nothing to return. The own pools are still
        // alive here, as members are destroyed after this body.
        if (Engine::SceneObject* token = flight.Handle.Get(); token != nullptr && flight.Token != nullptr) {
            flight.Pool->Return(*token);
        }
    }
}

std::size_t ResourceFlights::Made(ResourceType type) const {
    const auto found = _pools.find(type);
    return found == _pools.end() ? 0 : found->second->Made();
}

bool ResourceFlights::Play(ResourceType type, const glm::vec3& from, const glm::vec3& to, double seconds,
                           Engine::Ease ease, std::function<void()> landed) {
    const auto found = _pools.find(type);
    if (found == _pools.end()) return false;
    Tools::ObjectPool& pool = *found->second;
    Engine::SceneObject& token = pool.Take();
    token.SetPosition(from);
    token.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Flight* slot = nullptr;
    for (Flight& flight : _flights) {
        if (flight.Token == nullptr) slot = &flight;
    }
    // Growing the vector may move the other slots, so the tween's callback holds the token's
    // address rather than a slot.
    if (slot == nullptr) slot = &_flights.emplace_back();
    *slot = Flight{.Token = &token, .Handle = token.Handle(), .Pool = &pool, .Landed = std::move(landed)};
    // The pools' tokens, and so their tweens, go with these flights: while
    // this runs, both are there.
    _tweens.LocalJump(token, to, JumpHeight, 1, seconds).SetEase(ease).OnComplete([this, object = &token] {
        Land(*object);
    });
    return true;
}

void ResourceFlights::Land(Engine::SceneObject& token) {
    for (Flight& flight : _flights) {
        if (flight.Token != &token) continue;
        // The callback is moved out and the slot cleared first, because `landed` may call Play,
        // which can take this slot or grow _flights. For the same reason nothing touches `flight`
        // after the call.
        std::function<void()> landed = std::move(flight.Landed);
        flight.Landed = nullptr;
        flight.Token = nullptr;
        flight.Handle = Engine::ObjectHandle();
        flight.Pool->Return(token);
        if (landed) landed();
        return;
    }
}

}  // namespace Tidewren

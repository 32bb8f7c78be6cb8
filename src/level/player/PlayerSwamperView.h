#pragma once

#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/ReactiveEvent.h"
#include "content/ISwampTarget.h"
#include "content/PlayerConfigData.h"

namespace Tidewren {

// Looks for swamp targets around the player every search interval: the
// colliders overlapping a sphere of SwampRadius, in the order physics
// returns them (at most 50; more are not seen), whose own object carries an
// ISwampTarget. A target counts when it is closer than CloseInSwampRadius
// (exclusive), whatever the direction, or inside the cone in front of the
// player: strictly within half of SwampAngle of the facing and no farther
// than SwampRadius (inclusive). A target with two such colliders counts
// twice. The template's "SwampZone" child, a display of the reach, is hidden.
class PlayerSwamperView final : public Engine::Component {
public:
    static constexpr std::size_t MaxTargets = 50;

    struct Ctx {
        Tools::ReactiveEvent<ISwampTarget*>* OnSwamperTargetDetected;
        Tidewren::PlayerConfigData PlayerConfigData;
        double SwampSearchInterval;
    };

    explicit PlayerSwamperView(Engine::PhysicsWorld& physics) : _physics(physics) {}

    // Starts the search, one interval from now, for the object's lifetime.
    void SetCtx(const Ctx& ctx);
    // One search now.
    void FindSwamperTargets();

private:
    Engine::PhysicsWorld& _physics;
    Ctx _ctx{};
    std::array<Engine::Collider*, MaxTargets> _targetsColliders{};
};

// "PlayerSwamperView" (no parameters).
void RegisterPlayerSwamperView(Engine::ComponentRegistry& registry, Engine::PhysicsWorld& physics);

}  // namespace Tidewren

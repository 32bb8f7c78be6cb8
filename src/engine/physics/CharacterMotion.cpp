#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PlaneMapping.h"
#include "engine/physics/internal/Sweep.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/scene/SceneObject.h"

// The character controller's collide-and-slide: the controller's footprint is
// swept along the move against every solid in reach; at the first contact it
// stops, drops the part of the rest that goes into the surface and carries on
// along it, a few times at most. Being swept, a move of any length cannot
// pass through anything.
namespace Engine {

namespace {

constexpr int kMaxSlides = 4;

}  // namespace

CharacterMove PhysicsWorld::MoveCharacter(CharacterController& controller, const glm::vec3& displacement) {
    State& s = *_state;
    s.SyncPoses();
    const ColliderProxy& self = s.Proxies[static_cast<std::size_t>(controller._slot)];
    const SceneObject& body = *self.Object;
    const float radius = self.Circle.m_radius + CharacterController::SkinWidth;
    const b2Vec2 start = self.Xf.p;

    b2Vec2 at = start;
    b2Vec2 remaining = PlaneMapping::ToPlane(displacement);
    b2Vec2 normals[kMaxSlides];
    int touched = 0;
    bool blocked = false;

    for (int slide = 0; slide < kMaxSlides && remaining.LengthSquared() > 1e-14f; ++slide) {
        const b2Vec2 to = at + remaining;
        b2AABB reach;
        reach.lowerBound = b2Vec2(std::min(at.x, to.x) - radius, std::min(at.y, to.y) - radius);
        reach.upperBound = b2Vec2(std::max(at.x, to.x) + radius, std::max(at.y, to.y) + radius);
        s.Candidates.clear();
        SlotCollector collector{s.Tree, s.Candidates};
        s.Tree.Query(&collector, reach);

        Sweep::Hit first;
        bool hitSomething = false;
        for (const std::int32_t slot : s.Candidates) {
            const ColliderProxy& other = s.Proxies[static_cast<std::size_t>(slot)];
            if (other.Trigger || other.Object == &body || other.Object->IsDescendantOf(body)) continue;
            Sweep::Hit hit;
            const bool touches =
                other.Round ? Sweep::AgainstCircle(at, radius, remaining, other.Xf.p, other.Circle.m_radius, hit)
                            : Sweep::AgainstBox(at, radius, remaining, other.Xf, other.BoxCore, other.Box.m_radius, hit);
            if (touches && (!hitSomething || hit.T < first.T)) {
                first = hit;
                hitSomething = true;
            }
        }
        if (!hitSomething) {
            at = to;
            break;
        }
        blocked = true;
        at += first.T * remaining;
        remaining *= 1.0f - first.T;
        remaining -= b2Dot(remaining, first.Normal) * first.Normal;
        // Sliding along this surface into one touched before: a corner.
        for (int k = 0; k < touched; ++k) {
            if (b2Dot(remaining, normals[k]) < -1e-7f) remaining.SetZero();
        }
        normals[touched++] = first.Normal;
    }

    const b2Vec2 moved = at - start;
    return CharacterMove{PlaneMapping::FromPlane(moved, displacement.y), blocked};
}

}  // namespace Engine

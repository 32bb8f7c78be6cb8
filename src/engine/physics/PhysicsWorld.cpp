/*
 * Keeps a plane footprint for each registered collider in a slot array, with a Box2D tree over the
 * bounding boxes to find neighbours. Registering fills a slot, places the footprint and marks it
 * moved; later transform changes only queue the slot, and SyncPoses updates queued poses before a
 * step, a character move or an overlap query reads them. The moved list tells the next step which
 * slots to search for new pairs. Collider and world refer to each other, and whichever goes first
 * cuts the link.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdint>

#include <box2d/b2_collision.h>

#include "engine/loop/MainLoop.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PlaneMapping.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// Box2D shapes must keep some size.
constexpr float kMinExtent = 0.001f;

}  // namespace

PhysicsWorld::PhysicsWorld(ILog& log) : _state(std::make_unique<State>(log)) {}

// The step hook captures this world and has to go with it. Colliders may live on, so registered
// ones lose their slot and world pointer, and their later calls do nothing.
PhysicsWorld::~PhysicsWorld() {
    if (_loop != nullptr) _loop->Hooks().PhysicsStep = nullptr;
    for (ColliderProxy& proxy : _state->Proxies) {
        if (proxy.Owner == nullptr) continue;
        proxy.Owner->_slot = -1;
        proxy.Owner->_world = nullptr;
    }
}

void PhysicsWorld::AttachTo(MainLoop& loop) {
    _loop = &loop;
    loop.Hooks().PhysicsStep = [this](Ticks) { Step(); };
}

void PhysicsWorld::Reserve(std::size_t colliders, std::size_t pairs) {
    State& s = *_state;
    s.Proxies.reserve(colliders);
    s.FreeSlots.reserve(colliders);
    s.PoseDirty.reserve(colliders);
    s.Moved.reserve(colliders);
    s.Candidates.reserve(colliders);
    s.Pairs.reserve(pairs);
    s.Found.reserve(pairs);
    s.Contacts.reserve(pairs);
    s.Previous.reserve(pairs);
    s.Exits.reserve(pairs);
    s.Enters.reserve(pairs);
    s.Stays.reserve(pairs);
}

std::size_t PhysicsWorld::ColliderCount() const { return _state->Registered; }
std::size_t PhysicsWorld::ContactCount() const { return _state->Contacts.size(); }

void PhysicsWorld::State::UpdatePose(std::int32_t slot) {
    ColliderProxy& proxy = Proxies[static_cast<std::size_t>(slot)];
    const SceneObject& object = *proxy.Object;
    const ColliderDesc& desc = proxy.Owner->Desc();
    // Absolute, so a mirrored object does not get a negative size.
    const glm::vec3 scale = glm::abs(object.LossyScale());
    const b2Vec2 oldCentre = proxy.Xf.p;

    proxy.Xf.p = PlaneMapping::ToPlane(object.TransformPoint(desc.Center));
    proxy.Xf.q = PlaneMapping::ToPlaneRotation(object.Rotation());
    if (proxy.Round) {
        proxy.Circle.m_p.SetZero();
        // The larger of the two plane scales keeps it a circle: radius 0.5 under x 2 and z 3
        // becomes 1.5. Capsules come here too, their height unused.
        proxy.Circle.m_radius = std::max(desc.Radius * std::max(scale.x, scale.z), kMinExtent);
    } else {
        const float hx = std::max(desc.Size.x * scale.x * 0.5f, kMinExtent);
        const float hz = std::max(desc.Size.z * scale.z * 0.5f, kMinExtent);
        // Box2D rounds polygons; the core shrinks by as much so the faces
        // stand where the content put them.
        const float rounding = std::min(b2_polygonRadius, 0.5f * std::min(hx, hz));
        // Rounding is at most half the smaller half-extent, so even a box at the 0.001 minimum
        // keeps a core of at least 0.0005.
        proxy.BoxCore = b2Vec2(hx - rounding, hz - rounding);
        proxy.Box.SetAsBox(proxy.BoxCore.x, proxy.BoxCore.y);
        proxy.Box.m_radius = rounding;
    }
    b2AABB box;
    proxy.Shape().ComputeAABB(&box, proxy.Xf, 0);
    if (proxy.TreeId < 0) {
        proxy.TreeId = Tree.CreateProxy(box, SlotToUserData(slot));
    } else {
        // The shift of the centre lets the tree stretch its padded box along the motion.
        Tree.MoveProxy(proxy.TreeId, box, proxy.Xf.p - oldCentre);
    }
    proxy.PoseDirty = false;
    MarkProxyMoved(slot);
}

void PhysicsWorld::State::MarkProxyMoved(std::int32_t slot) {
    ColliderProxy& proxy = Proxies[static_cast<std::size_t>(slot)];
    // The flag keeps a slot from being listed twice, which the capacity reserved in Register
    // counts on.
    if (proxy.Moved) return;
    proxy.Moved = true;
    Moved.push_back(slot);
}

void PhysicsWorld::State::SyncPoses() {
    for (std::size_t i = 0; i < PoseDirty.size(); ++i) UpdatePose(PoseDirty[i]);
    PoseDirty.clear();
}

bool CircleOverlaps(const b2Vec2& centre, float radius, const ColliderProxy& proxy) {
    if (proxy.Round) {
        const float reach = radius + proxy.Circle.m_radius;
        // Touching counts: radii 1 and 0.5 with centres 1.5 apart overlap.
        return b2DistanceSquared(centre, proxy.Xf.p) <= reach * reach;
    }
    const b2Vec2 local = b2MulT(proxy.Xf, centre);
    // Offset from the nearest point of the core, zero when the centre is inside. For core
    // half-extents of 1, a local centre of (3, 0.5) gives (2, 0), a hit once radius plus rounding
    // reaches 2.
    const b2Vec2 offset(local.x - std::clamp(local.x, -proxy.BoxCore.x, proxy.BoxCore.x),
                        local.y - std::clamp(local.y, -proxy.BoxCore.y, proxy.BoxCore.y));
    const float reach = radius + proxy.Box.m_radius;
    return offset.LengthSquared() <= reach * reach;
}

bool FootprintsOverlap(const ColliderProxy& a, const ColliderProxy& b) {
    if (a.Round) return CircleOverlaps(a.Xf.p, a.Circle.m_radius, b);
    if (b.Round) return CircleOverlaps(b.Xf.p, b.Circle.m_radius, a);
    return b2TestOverlap(&a.Box, 0, &b.Box, 0, a.Xf, b.Xf);
}

// Two solids never pair, nor do two colliders of one object; two triggers pair only when at least
// one belongs to a body.
bool PhysicsWorld::State::MayTouch(const ColliderProxy& a, const ColliderProxy& b) const {
    if (a.Object == b.Object) return false;
    if (a.Trigger && b.Trigger) return a.Body || b.Body;
    return a.Trigger || b.Trigger;
}

bool PhysicsWorld::State::Overlap(std::int32_t a, std::int32_t b) const {
    return FootprintsOverlap(Proxies[static_cast<std::size_t>(a)], Proxies[static_cast<std::size_t>(b)]);
}

void PhysicsWorld::Register(Collider& collider) {
    State& s = *_state;
    if (collider._slot >= 0) return;
    std::int32_t slot;
    if (!s.FreeSlots.empty()) {
        slot = s.FreeSlots.back();
        s.FreeSlots.pop_back();
    } else {
        slot = static_cast<std::int32_t>(s.Proxies.size());
        s.Proxies.emplace_back();
        // Each slot sits at most once in each list, so these never grow in
        // the noexcept paths that fill them.
        s.FreeSlots.reserve(s.Proxies.size());
        s.PoseDirty.reserve(s.Proxies.size());
        s.Moved.reserve(s.Proxies.size());
        s.Candidates.reserve(s.Proxies.size());
    }
    ColliderProxy& proxy = s.Proxies[static_cast<std::size_t>(slot)];
    proxy.Reset();
    proxy.Owner = &collider;
    proxy.Object = &collider.Object();
    proxy.ObjectId = collider.Object().Id();
    proxy.Trigger = collider.IsTrigger();
    // Finds a controller already on the object; MarkBody covers one added after this collider.
    proxy.Body = collider.Object().GetComponent<CharacterController>() != nullptr;
    proxy.Round = collider.Desc().Shape != ColliderShape::Box;
    collider._slot = slot;
    ++s.Registered;
    // Done at once and not queued, because Unregister expects a tree proxy for the slot.
    s.UpdatePose(slot);
}

void PhysicsWorld::Unregister(Collider& collider) noexcept {
    State& s = *_state;
    const std::int32_t slot = collider._slot;
    if (slot < 0) return;
    ColliderProxy& proxy = s.Proxies[static_cast<std::size_t>(slot)];
    if (std::erase_if(s.Pairs, [slot](const ColliderPair& pair) { return pair.A == slot || pair.B == slot; }) > 0) {
        // Makes the next step rebuild its contacts, which is where the exits for lost pairs come
        // from.
        s.PairsChanged = true;
    }
    // Neither list may keep the slot, since it can be handed to another collider before they are
    // read.
    std::erase(s.PoseDirty, slot);
    std::erase(s.Moved, slot);
    s.Tree.DestroyProxy(proxy.TreeId);
    proxy.Reset();
    s.FreeSlots.push_back(slot);
    collider._slot = -1;
    --s.Registered;
}

// Its triggers may now meet triggers they passed by: they are looked at
// anew on the next step, as if they had moved.
void PhysicsWorld::MarkBody(const SceneObject& object) {
    State& s = *_state;
    for (std::size_t slot = 0; slot < s.Proxies.size(); ++slot) {
        ColliderProxy& proxy = s.Proxies[slot];
        if (proxy.Owner == nullptr || proxy.Object != &object || proxy.Body) continue;
        proxy.Body = true;
        s.MarkProxyMoved(static_cast<std::int32_t>(slot));
    }
}

void PhysicsWorld::MarkMoved(Collider& collider) noexcept {
    if (collider._slot < 0) return;
    ColliderProxy& proxy = _state->Proxies[static_cast<std::size_t>(collider._slot)];
    // Several changes before the next SyncPoses cost one pose update.
    if (proxy.PoseDirty) return;
    proxy.PoseDirty = true;
    _state->PoseDirty.push_back(collider._slot);
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results) {
    // Written this way, the test also turns away a NaN radius. An empty span must stop here, as
    // the callback below stores before it checks for room.
    if (results.empty() || !(radius >= 0.0f)) return 0;
    State& s = *_state;
    s.SyncPoses();

    const b2Vec2 centre = PlaneMapping::ToPlane(center);
    b2AABB box;
    box.lowerBound = centre - b2Vec2(radius, radius);
    box.upperBound = centre + b2Vec2(radius, radius);

    struct Query {
        const State& S;
        b2Vec2 Centre;
        float Radius;
        std::span<Collider*> Results;
        std::size_t Count = 0;
        bool QueryCallback(std::int32_t treeId) {
            const ColliderProxy& proxy = S.Proxies[static_cast<std::size_t>(UserDataToSlot(S.Tree.GetUserData(treeId)))];
            // The tree compares padded boxes, so the exact footprint is tested here. Triggers and
            // solids both count, and results come in tree order, not by distance.
            if (CircleOverlaps(Centre, Radius, proxy)) Results[Count++] = proxy.Owner;
            // False ends the query once the span is full.
            return Count < Results.size();
        }
    } query{s, centre, radius, results};
    s.Tree.Query(&query, box);
    return query.Count;
}

}  // namespace Engine

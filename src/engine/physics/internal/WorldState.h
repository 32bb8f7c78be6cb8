#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/ILog.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ObjectHandle.h"

namespace Engine {

class SceneObject;

inline void* SlotToUserData(std::int32_t slot) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)); }

inline std::int32_t UserDataToSlot(void* data) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(data));
}

// Collects the slots whose fat boxes overlap a query box.
struct SlotCollector {
    const b2DynamicTree& Tree;
    std::vector<std::int32_t>& Slots;
    bool QueryCallback(std::int32_t treeId) {
        Slots.push_back(UserDataToSlot(Tree.GetUserData(treeId)));
        return true;
    }
};

// A live collider as the world holds it: its footprint as a Box2D shape
// placed by Xf (the collider's centre and yaw on the plane).
struct ColliderProxy {
    Collider* Owner = nullptr;  // null for a free slot
    SceneObject* Object = nullptr;
    std::uint64_t ObjectId = 0;
    bool Trigger = false;
    // Its object carries a character controller: a trigger meets other
    // triggers only on such an object (see PhysicsWorld).
    bool Body = false;
    bool Round = true;  // a circle (sphere, capsule) or a box
    b2CircleShape Circle;
    b2PolygonShape Box;
    b2Vec2 BoxCore{0.0f, 0.0f};  // half extents of the box before its rounding
    b2Transform Xf{b2Vec2(0.0f, 0.0f), b2Rot(0.0f)};
    std::int32_t TreeId = -1;
    bool PoseDirty = false;  // the transform changed since the pose was taken
    bool Moved = false;      // its pairs are looked at anew on the next step: the pose
                             // changed, it entered or its object became a body

    // Back to a free slot. Field by field: Box2D's shapes leave their vertex
    // arrays unset until given a shape, so they are not copied around.
    void Reset() {
        Owner = nullptr;
        Object = nullptr;
        ObjectId = 0;
        Trigger = false;
        Body = false;
        Round = true;
        BoxCore = b2Vec2(0.0f, 0.0f);
        Xf = b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
        TreeId = -1;
        PoseDirty = false;
        Moved = false;
    }

    const b2Shape& Shape() const {
        if (Round) return Circle;
        return Box;
    }
};

// Whether two footprints overlap (touching counts): circles and boxes in
// closed form, two boxes through Box2D's distance test.
bool FootprintsOverlap(const ColliderProxy& a, const ColliderProxy& b);
bool CircleOverlaps(const b2Vec2& centre, float radius, const ColliderProxy& proxy);

// Two overlapping colliders of different objects, at least one a trigger
// (two triggers only with a body among them); A < B, ordered by Key.
struct ColliderPair {
    std::uint64_t Key;
    std::int32_t A;
    std::int32_t B;
};

// The one contact of two objects; IdA < IdB. The flags tell whether each
// side has heard enter.
struct ObjectContact {
    std::uint64_t IdA;
    std::uint64_t IdB;
    ObjectHandle A;
    ObjectHandle B;
    bool AHeard = false;
    bool BHeard = false;
};

// Two objects found in contact this step, before their contact is matched
// with the last step's; IdA < IdB.
struct ContactKey {
    std::uint64_t IdA;
    std::uint64_t IdB;
    SceneObject* A;
    SceneObject* B;
};

struct PhysicsWorld::State {
    explicit State(ILog& log) : Log(log) {}

    void UpdatePose(std::int32_t slot);
    void SyncPoses();
    bool Overlap(std::int32_t a, std::int32_t b) const;
    // Whether two colliders of different objects may be in contact at all.
    bool MayTouch(const ColliderProxy& a, const ColliderProxy& b) const;
    void MarkProxyMoved(std::int32_t slot);
    void UpdatePairs();
    void UpdateContacts();
    void Deliver();

    ILog& Log;
    b2DynamicTree Tree;
    std::vector<ColliderProxy> Proxies;
    std::vector<std::int32_t> FreeSlots;
    std::vector<std::int32_t> PoseDirty;
    std::vector<std::int32_t> Moved;
    std::vector<ColliderPair> Pairs;
    // A pair came or went since the contacts were last worked out; while
    // none does, the contacts stand as they are.
    bool PairsChanged = false;
    std::vector<ContactKey> Found;
    std::vector<ObjectContact> Contacts;
    std::vector<ObjectContact> Previous;
    std::vector<ObjectContact> Exits;
    std::vector<std::size_t> Enters;
    std::vector<std::size_t> Stays;
    std::vector<std::int32_t> Candidates;
    std::size_t Registered = 0;
    bool Stepping = false;
};

}  // namespace Engine

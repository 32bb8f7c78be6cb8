#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <glm/vec3.hpp>

#include "engine/core/ILog.h"

namespace Engine {

class CharacterController;
class Collider;
class MainLoop;
class SceneObject;
struct CharacterMove;

// Physics on the ground plane: the live colliders of the scene, their trigger
// contacts, sphere queries and character controllers, on Box2D's collision
// layer (broad phase and shape tests). There is no rigid-body simulation:
// objects move through their transforms, and each fixed step finds what
// overlaps anew, so resting, sleeping or static bodies never hide a contact.
//
// Contacts. Two objects are in contact while a collider of one overlaps a
// collider of the other and at least one of the two is a trigger; an object
// never touches itself. Two triggers touch only when one of their objects
// is a body, one that carries a character controller: the scenery's
// triggers lying in one another never make a contact. However many of their
// colliders overlap, a pair of objects has one contact. Each fixed step
// (Step) delivers, to every live component of both objects:
//   OnTriggerEnter  on the step the contact begins,
//   OnTriggerStay   on every later step it lasts (only to the components
//                   that listen for stays, see Component),
//   OnTriggerExit   on the first step it is gone.
// Order within a step: every exit, then every enter, then every stay; within
// each, contacts by the creation order of their earlier object, then of the
// later one; of the two objects the earlier hears first.
// A collider that enters the world (enabled, or its object activated) while
// something already overlaps it begins a contact on the next step. A collider
// that leaves the world (disabled, deactivated, destroyed) ends its contacts:
// on the next step the other object hears exit, the object that left hears
// nothing (inactive and destroyed objects get no callbacks). Each object hears
// enter before stay or exit for a contact; a callback that destroys or
// deactivates an object stops the deliveries to it at once.
//
// Main thread only. Outlives the scene whose colliders it holds and the
// loop it is attached to outlives it.
class PhysicsWorld {
public:
    explicit PhysicsWorld(ILog& log);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Runs Step in phase 2 of `loop`, before the fixed-step sources.
    void AttachTo(MainLoop& loop);

    // One fixed step: follows the moved objects and delivers the contacts.
    // A call from inside a contact callback does nothing.
    void Step();

    // Writes the live colliders (triggers included) whose footprint overlaps
    // the circle of `radius` around `center` on the ground plane into
    // `results`, and returns how many it wrote, at most results.size(); the
    // rest are not seen. The order is the broad phase's (the same for the
    // same history of the world). Allocates nothing. The pointers stay valid
    // until the end of the frame at least.
    std::size_t OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results);

    // Colliders taking part now, and object contacts after the last step.
    std::size_t ColliderCount() const;
    std::size_t ContactCount() const;

    // Room for this many colliders and overlapping collider pairs, so that
    // steady play allocates nothing.
    void Reserve(std::size_t colliders, std::size_t pairs);

    struct State;

private:
    friend class Collider;
    friend class CharacterController;

    void Register(Collider& collider);
    void Unregister(Collider& collider) noexcept;
    void MarkMoved(Collider& collider) noexcept;
    // `object` has become a body (a character controller joined it).
    void MarkBody(const SceneObject& object);
    CharacterMove MoveCharacter(CharacterController& controller, const glm::vec3& displacement);

    std::unique_ptr<State> _state;
    MainLoop* _loop = nullptr;
};

}  // namespace Engine

/*
 * A collider that moves its object through the world's sweep. Being added marks the object's
 * colliders as belonging to a body; Move asks the world how far it can go, then sets the position
 * itself.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

ColliderDesc ControllerShape(float radius, float height) {
    ColliderDesc desc;
    desc.Shape = ColliderShape::Capsule;
    desc.Radius = radius;
    desc.Height = height;
    desc.IsTrigger = false;
    return desc;
}

}  // namespace

CharacterController::CharacterController(PhysicsWorld& world, float radius, float height)
    : Collider(world, ControllerShape(radius, height)) {}

// The object's other colliders, already in the world, now belong to a body.
void CharacterController::OnAdded() {
    Collider::OnAdded();
    if (World() != nullptr) World()->MarkBody(Object());
}

CharacterMove CharacterController::Move(const glm::vec3& displacement) {
    // MoveCharacter indexes the world's proxies with this collider's slot, so it has to be
    // registered.
    if (!IsLive() || !IsInWorld() || World() == nullptr) return {};
    const CharacterMove move = World()->MoveCharacter(*this, displacement);
    Object().SetPosition(Object().Position() + move.Moved);
    return move;
}

}  // namespace Engine

/*
 * Passes a collider's enabling, disabling, destruction and transform changes on to its world. The
 * pointer is checked each time because the world's destructor nulls it in registered colliders.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::Collider(PhysicsWorld& world, const ColliderDesc& desc) : _world(&world), _desc(desc) {}

Collider::~Collider() {
    if (_world != nullptr) _world->Unregister(*this);
}

void Collider::OnEnable() {
    if (_world != nullptr) _world->Register(*this);
}

void Collider::OnDisable() {
    if (_world != nullptr) _world->Unregister(*this);
}

void Collider::OnTransformChanged() noexcept {
    if (_world != nullptr) _world->MarkMoved(*this);
}

}  // namespace Engine

#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// The physics components that content can name, living in `world` (which
// must outlive the registry's use):
//   "CharacterController" {"radius": 0.5, "height": 2.0}  (metres; the
//   height is at least twice the radius; both optional)
void RegisterPhysicsComponents(ComponentRegistry& registry, PhysicsWorld& world);

}  // namespace Engine

#pragma once

#include <glm/vec3.hpp>

namespace Engine {

enum class ColliderShape { Box, Sphere, Capsule };

// The volume a collider occupies, in its object's local space (metres).
// Physics lives on the ground plane: a collider is its footprint on x-z,
// turned with the object's yaw; heights, pitch and roll are not simulated.
// Box: Size is the full extent (y only matters to the eye). Sphere: Radius.
// Capsule: upright along y, Radius and Height (caps included).
// A trigger reports contacts and blocks nothing; a solid blocks character
// controllers and reports contacts with triggers.
struct ColliderDesc {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
    float Radius = 0.5f;
    float Height = 2.0f;
    bool IsTrigger = false;
    bool operator==(const ColliderDesc&) const = default;
};

}  // namespace Engine

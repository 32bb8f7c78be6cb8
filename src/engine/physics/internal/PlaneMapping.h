#pragma once

#include <cmath>

#include <box2d/b2_math.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine::PlaneMapping {

// The one place where the world's ground meets Box2D's plane: world x is
// Box2D x and world z is Box2D y; world y (height) does not exist there.
// The mapping swaps handedness, so a yaw (a turn about +y, which takes +z
// towards +x) is a clockwise turn in Box2D: its angle is the negated yaw.

inline b2Vec2 ToPlane(const glm::vec3& world) { return b2Vec2(world.x, world.z); }

inline glm::vec3 FromPlane(const b2Vec2& plane, float height) { return glm::vec3(plane.x, height, plane.y); }

inline float ToPlaneAngle(float yawRadians) { return -yawRadians; }

// The Box2D rotation of an object with world rotation `rotation`: its local
// x axis laid flat on the ground (its local z axis when x stands upright).
inline b2Rot ToPlaneRotation(const glm::quat& rotation) {
    const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const float length = std::sqrt(x.x * x.x + x.z * x.z);
    if (length > 1e-4f) {
        b2Rot q;
        q.c = x.x / length;
        q.s = x.z / length;
        return q;
    }
    const glm::vec3 z = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float zLength = std::sqrt(z.x * z.x + z.z * z.z);
    b2Rot q;
    q.c = zLength > 1e-6f ? z.z / zLength : 1.0f;
    q.s = zLength > 1e-6f ? -z.x / zLength : 0.0f;
    return q;
}

}  // namespace Engine::PlaneMapping

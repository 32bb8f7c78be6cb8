#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// Euler angles as content writes them: degrees about x, y and z, applied z
// first, then x, then y (yaw last), so a plain turn on the ground is (0, yaw, 0)
// and a positive yaw turns forward (+z) towards +x.
glm::quat EulerDegreesToRotation(const glm::vec3& degrees);
// The inverse: x in [-90, 90], y and z in (-180, 180]; z is 0 when x is ±90.
glm::vec3 RotationToEulerDegrees(const glm::quat& rotation);

// The rotation whose forward (+z) points along `forward` with its up as close
// to `up` as possible; identity for a zero direction.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace Engine

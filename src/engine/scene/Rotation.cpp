/*
 * Converts between Euler degrees, quaternions and look directions. Both Euler functions rest on
 * the same product y * x * z, so its order can only be changed in both together.
 */
#include "engine/scene/Rotation.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace Engine {

glm::quat EulerDegreesToRotation(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat x = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat y = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat z = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::normalize(y * x * z);
}

glm::vec3 RotationToEulerDegrees(const glm::quat& rotation) {
    // For R = Ry * Rx * Rz: R[row 1][col 2] = -sin x; glm indexes [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = -m[2][1];
    float x;
    float y;
    float z;
    // Within about 0.26 degrees of x = ±90, y and z turn about nearly the same axis and cannot be
    // told apart: x snaps to ±90, z becomes 0 and y takes the whole turn.
    if (std::abs(sinX) > 0.99999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] <= -180.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    // Negated so that a NaN length also gives the identity.
    if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    // The cross product vanishes when forward is parallel to up. Forward (0, 1, 0) with the
    // default up gets right (-1, 0, 0) here, and so trueUp (0, 0, 1).
    if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), f);
    if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), f);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

}  // namespace Engine

#include "engine/render/ViewFrustum.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Engine {

ViewFrustum::ViewFrustum(const glm::mat4& viewProjection) {
    // A clip-space point shows where -w <= x, y, z <= w; each bound is a
    // plane of the world through the rows of the matrix.
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[2 * axis] = rows[3] + rows[axis];
        _planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : _planes) plane /= glm::length(glm::vec3(plane));
}

bool ViewFrustum::MayShow(const glm::mat4& model, const glm::vec3& halfExtent) const {
    const glm::vec3 centre(model[3]);
    const glm::vec3 x = glm::vec3(model[0]) * halfExtent.x;
    const glm::vec3 y = glm::vec3(model[1]) * halfExtent.y;
    const glm::vec3 z = glm::vec3(model[2]) * halfExtent.z;
    for (const glm::vec4& plane : _planes) {
        const glm::vec3 normal(plane);
        // How far the box reaches towards the plane's inside from its centre.
        const float reach =
            std::abs(glm::dot(normal, x)) + std::abs(glm::dot(normal, y)) + std::abs(glm::dot(normal, z));
        if (glm::dot(normal, centre) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace Engine

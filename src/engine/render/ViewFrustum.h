#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// The six planes bounding what a view-projection shows (left, right, bottom,
// top, near, far), each facing inwards with a unit normal.
class ViewFrustum {
public:
    explicit ViewFrustum(const glm::mat4& viewProjection);

    // Whether a box may show: the box of half size `halfExtent` around the
    // origin of a mesh's own space, placed by `model` (rotation and scale,
    // no shear). False only when the box lies wholly outside one plane, so a
    // box near a corner of the frustum may be answered true though unseen.
    bool MayShow(const glm::mat4& model, const glm::vec3& halfExtent) const;

private:
    std::array<glm::vec4, 6> _planes{};
};

}  // namespace Engine

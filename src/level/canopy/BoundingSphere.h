#pragma once

#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/PrimitiveMesh.h"

namespace Tidewren {

// A sphere holding something whole, in world space (metres).
struct BoundingSphere {
    glm::vec3 Centre{0.0f};
    float Radius = 0.0f;
};

// The sphere around a mesh placed by `localToWorld` (its lossy scale taken
// at its largest, so a squashed mesh gets a sphere a little too large).
BoundingSphere MeshBounds(const Engine::MeshDesc& mesh, const glm::mat4& localToWorld);

// A sphere holding every one of `spheres`, centred on the box around them;
// none at the origin for an empty list.
BoundingSphere Enclose(std::span<const BoundingSphere> spheres);

// Whether the straight line from `from` to `to` passes through the sphere
// (touching it counts), ends included: a sphere wholly beyond `to` does not
// meet it.
bool SegmentMeetsSphere(const glm::vec3& from, const glm::vec3& to, const BoundingSphere& sphere);

// Whether the sphere stands in the way of seeing `point` from `eye`. Where
// its middle is nearer the eye than the point is (measured along the line)
// it must meet the line, widened by `margin` so that it also stands in the
// way of what is around the point; where its middle lies beyond the point it
// must hold the point itself, so that a crown just behind the player, which
// the player stands in front of, is not in the way.
bool SphereHidesPoint(const glm::vec3& eye, const glm::vec3& point, const BoundingSphere& sphere, float margin);

}  // namespace Tidewren

/*
 * Measures spheres around meshes and tests whether such a sphere blocks a line of sight. A shape's
 * radius about its own origin is scaled and moved into world space by MeshBounds, and Enclose
 * merges several such spheres into one. SphereHidesPoint picks between holding the point and
 * crossing the line, leaving the second to SegmentMeetsSphere. Nothing is stored here, so a sphere
 * is right only for the pose it was measured at.
 */
#include "level/canopy/BoundingSphere.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Tidewren {

namespace {

// The radius of the mesh's own shape about its origin, before any scale.
float LocalRadius(const Engine::MeshDesc& mesh) {
    switch (mesh.Shape) {
        case Engine::MeshShape::Box: return 0.5f * glm::length(mesh.Size);
        case Engine::MeshShape::Sphere: return mesh.Radius;
        case Engine::MeshShape::Cylinder:
        // The farthest point is on a rim: radius 3 and height 8 give hypot(3, 4) = 5.
        case Engine::MeshShape::Cone: return std::hypot(mesh.Radius, 0.5f * mesh.Height);
        // Height counts the round caps, so half of it reaches the tip; the radius wins where the
        // height is less than two radii.
        case Engine::MeshShape::Capsule: return std::max(0.5f * mesh.Height, mesh.Radius);
        case Engine::MeshShape::Plane: return 0.5f * std::hypot(mesh.Size.x, mesh.Size.z);
    }
    return 0.0f;
}

}  // namespace

BoundingSphere MeshBounds(const Engine::MeshDesc& mesh, const glm::mat4& localToWorld) {
    const float scale = std::max({glm::length(glm::vec3(localToWorld[0])), glm::length(glm::vec3(localToWorld[1])),
                                  glm::length(glm::vec3(localToWorld[2]))});
    return {.Centre = glm::vec3(localToWorld[3]), .Radius = LocalRadius(mesh) * scale};
}

BoundingSphere Enclose(std::span<const BoundingSphere> spheres) {
    if (spheres.empty()) return {};
    glm::vec3 low = spheres.front().Centre - spheres.front().Radius;
    glm::vec3 high = spheres.front().Centre + spheres.front().Radius;
    for (const BoundingSphere& sphere : spheres) {
        low = glm::min(low, sphere.Centre - sphere.Radius);
        high = glm::max(high, sphere.Centre + sphere.Radius);
    }
    // The box gives only the centre; the radius is then measured from the spheres themselves, as
    // half the box's diagonal would be larger than needed. Spheres of radius 1 at x = 0 and x = 4
    // give a box from -1 to 5, centre 2 and radius 2 + 1 = 3.
    BoundingSphere all{.Centre = 0.5f * (low + high), .Radius = 0.0f};
    for (const BoundingSphere& sphere : spheres) {
        all.Radius = std::max(all.Radius, glm::distance(all.Centre, sphere.Centre) + sphere.Radius);
    }
    return all;
}

bool SegmentMeetsSphere(const glm::vec3& from, const glm::vec3& to, const BoundingSphere& sphere) {
    const glm::vec3 along = to - from;
    const float length2 = glm::dot(along, along);
    // The clamp keeps the nearest point between the two ends. When both ends coincide, t stays 0,
    // which avoids dividing by zero and tests `from` alone.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(sphere.Centre - from, along) / length2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 nearest = from + t * along;
    const glm::vec3 apart = sphere.Centre - nearest;
    return glm::dot(apart, apart) <= sphere.Radius * sphere.Radius;
}

bool SphereHidesPoint(const glm::vec3& eye, const glm::vec3& point, const BoundingSphere& sphere, float margin) {
    const glm::vec3 along = point - eye;
    // A positive product puts the sphere's centre past the point as seen from the eye. The margin
    // is left out of that case.
    if (glm::dot(sphere.Centre - point, along) > 0.0f) {
        const glm::vec3 apart = sphere.Centre - point;
        return glm::dot(apart, apart) <= sphere.Radius * sphere.Radius;
    }
    return SegmentMeetsSphere(eye, point, {.Centre = sphere.Centre, .Radius = sphere.Radius + margin});
}

}  // namespace Tidewren

#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderSettings.h"

namespace Engine {

// A mesh that casts a blob shadow, in world space: its centre, its size on
// each of its own axes (scaled), the way it faces and how opaque it is.
struct ShadowCaster {
    glm::vec3 Centre{0.0f};
    glm::vec3 Extent{1.0f};
    glm::vec3 Forward{0.0f, 0.0f, 1.0f};
    float Alpha = 1.0f;
};

// A soft disc on the ground, turned with its caster, drawn by the shadow
// program (which fades it from 35% of its radius to its rim).
struct BlobShadow {
    glm::vec3 Centre{0.0f};  // at BlobShadowHeight
    float Yaw = 0.0f;        // radians about +y
    glm::vec2 Size{0.0f};    // across (x) and along (z) the caster's heading
    float Alpha = 0.0f;
};

// Just above the ground planes of the content, which lie at or below 0.
inline constexpr float BlobShadowHeight = 0.02f;

// One side of a blob for a footprint side of `side` metres: the footprint
// with a soft rim on both ends. The rim grows with the caster (a quarter of
// its side in all) but by a metre at most, so that a long wall's blob ends
// about where the wall does rather than an eighth of its length past
// each end: on a
// wall along an island's shore that would streak over the water.
float BlobSide(float side);

// Where the light drops the caster's blob, how large and how dark it is
// (fainter the higher the caster floats); none for a caster at or above the
// fade height, or whose centre lies below the ground.
std::optional<BlobShadow> CastBlobShadow(const ShadowCaster& caster, const RenderSettings& settings);

// The disc's model matrix (the unit disc spans -0.5 .. 0.5).
glm::mat4 BlobShadowModel(const BlobShadow& blob);

}  // namespace Engine

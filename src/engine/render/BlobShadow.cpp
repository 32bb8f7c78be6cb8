/*
 * Turns a caster's box and the light direction into a flat disc on the ground, then into that
 * disc's matrix.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {
constexpr float RimShare = 0.125f;   // of the side, on each end
constexpr float LongestRim = 1.0f;   // metres the share may add on each end
constexpr float SmallestRim = 0.15f;  // metres on each end, however small
}  // namespace

// A side of 2 gains 0.25 + 0.15 on each end and gives 2.8; a side of 20 hits the cap, 1 + 0.15,
// and gives 22.3.
float BlobSide(float side) { return side + 2.0f * (std::min(RimShare * side, LongestRim) + SmallestRim); }

std::optional<BlobShadow> CastBlobShadow(const ShadowCaster& caster, const RenderSettings& settings) {
    const float bottom = caster.Centre.y - 0.5f * caster.Extent.y;
    // A caster partly sunk into the ground counts as standing on it, which keeps the fade from
    // exceeding 1.
    const float height = std::max(bottom, 0.0f);
    // Since height is never negative, a fade height of zero also returns here, ahead of the
    // division below.
    if (height >= settings.ShadowFadeHeight || caster.Centre.y < 0.0f) return std::nullopt;
    const float fade = 1.0f - height / settings.ShadowFadeHeight;
    const glm::vec3 light = glm::normalize(settings.LightDirection);
    // Distance along the light ray down to y = 0. A level or rising light would never get there,
    // so the blob then stays right below the caster.
    const float drop = light.y < -0.05f ? caster.Centre.y / -light.y : 0.0f;
    return BlobShadow{
        .Centre = {caster.Centre.x + light.x * drop, BlobShadowHeight, caster.Centre.z + light.z * drop},
        .Yaw = std::atan2(caster.Forward.x, caster.Forward.z),
        .Size = {BlobSide(caster.Extent.x), BlobSide(caster.Extent.z)},
        .Alpha = settings.ShadowStrength * fade * caster.Alpha,
    };
}

glm::mat4 BlobShadowModel(const BlobShadow& blob) {
    const glm::mat4 placed = glm::rotate(glm::translate(glm::mat4(1.0f), blob.Centre), blob.Yaw, {0.0f, 1.0f, 0.0f});
    // The scale acts first, on the disc's own axes, so Size follows the caster's heading after the
    // turn.
    return glm::scale(placed, {blob.Size.x, 1.0f, blob.Size.y});
}

}  // namespace Engine

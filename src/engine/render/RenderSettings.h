#pragma once

#include <glm/vec3.hpp>

namespace Engine {

// The look of the world: bright, low-poly, readable on a phone.
struct RenderSettings {
    glm::vec3 SkyColor{0.56f, 0.80f, 0.95f};
    glm::vec3 GroundColor{0.47f, 0.74f, 0.36f};
    // Direction the light travels (towards the ground).
    glm::vec3 LightDirection{-0.35f, -1.0f, 0.45f};
    glm::vec3 LightColor{1.0f, 0.97f, 0.90f};
    float Ambient = 0.45f;
    // A ground plane of this size (metres) under everything; 0 for none.
    float GroundSize = 400.0f;
    // Darkness of the blob shadow right under an object touching the ground.
    float ShadowStrength = 0.5f;
    // Objects higher than this cast no shadow.
    float ShadowFadeHeight = 8.0f;
};

}  // namespace Engine

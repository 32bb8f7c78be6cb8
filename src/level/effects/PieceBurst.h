#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "engine/scene/Color.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/tween/TweenRunner.h"

namespace Engine {
class SceneObject;
}

namespace Tidewren {

// A celebration thrown into the air: small cubes and discs.
struct PieceBurstSettings {
    int Pieces = 20;
    // Metres above the start the highest piece reaches.
    float Height = 4.0f;
    // Metres from the middle the farthest piece lands.
    float Reach = 4.0f;
    // From the throw to the last piece gone.
    double Seconds = 1.4;
    // Edge of a cube (a disc is as wide).
    float PieceSize = 0.3f;
    // Taken in turn; none: white.
    std::span<const Engine::Rgb> Colors;
};

// Throws `settings.Pieces` small cubes and discs up from `at` (in `parent`'s
// space) all around, each on its own arc, fading as it lands. The pieces are
// made for this burst and destroyed when it ends (or with `parent`); their
// spread is a fixed pattern, so a burst draws nothing from the game's random
// numbers and runs alike every time. Returns the burst's root object.
Engine::ObjectHandle ThrowPieceBurst(Engine::SceneObject& parent, const glm::vec3& at,
                                     const PieceBurstSettings& settings, Engine::TweenRunner& tweens);

}  // namespace Tidewren

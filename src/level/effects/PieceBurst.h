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

// `settings.Pieces` small cubes and discs at `at` (in `parent`'s space),
// made once, where the burst will be thrown (when its owner is built), and
// kept hidden; each Throw sends them up all around, each on its own arc,
// fading as it lands, and hides them again when the burst ends, so a burst
// in play makes no object. Their spread is a fixed pattern, so a burst draws
// nothing from the game's random numbers and runs alike every time. The
// pieces go with `parent`.
class PieceBurst {
public:
    PieceBurst() = default;
    PieceBurst(Engine::SceneObject& parent, const glm::vec3& at, const PieceBurstSettings& settings);

    // Throws the pieces from the start, a burst still in the air too. Nothing
    // once the parent is gone.
    void Throw(Engine::TweenRunner& tweens);
    // The hidden root of the pieces; empty once the parent is gone.
    Engine::ObjectHandle Root() const { return _root; }

private:
    Engine::ObjectHandle _root;
    PieceBurstSettings _settings;
};

}  // namespace Tidewren

#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace Engine {

struct CharacterMove {
    // What was applied to the object's position.
    glm::vec3 Moved{0.0f};
    // Something solid stood in the way (the move slid or stopped).
    bool Blocked = false;
};

// Moves its object on the ground plane without entering solid colliders: a
// move that meets one slides along it, stops in a corner, never passes a gap
// narrower than the controller and never tunnels, however long the move (the
// move is swept, not stepped). It is itself a solid upright capsule that
// triggers see. Height (y) is applied as given: the ground has no relief.
class CharacterController final : public Collider {
public:
    // Space kept between the controller and what it touches, so the next
    // move starts clear of it.
    static constexpr float SkinWidth = 0.001f;

    CharacterController(PhysicsWorld& world, float radius, float height);

    float Radius() const { return Desc().Radius; }
    float Height() const { return Desc().Height; }

    // Moves the object by `displacement` at once and returns what was done;
    // nothing moves while the controller is not live.
    CharacterMove Move(const glm::vec3& displacement);

protected:
    void OnAdded() override;
};

}  // namespace Engine

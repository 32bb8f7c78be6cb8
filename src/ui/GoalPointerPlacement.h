#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace Tidewren {

// Where the pointer's centre may go, in canvas units with y down: a marker
// over a goal in view, or an arrow on the edge for one out of view. Each
// area keeps the whole pointer on the canvas and clear of the HUD.
struct PointerBounds {
    glm::vec2 Canvas{540.0f, 960.0f};
    Engine::UiRect Marker;
    Engine::UiRect Arrow;
};

// Where the pointer goes for a point of the world and which way it points,
// in canvas units with y down.
struct PointerPlacement {
    // Seen inside the marker's area: a marker over the point, pointing down.
    // Otherwise an arrow on the edge of the arrow's area, pointing towards it.
    bool OnScreen = false;
    glm::vec2 At{0.0f};
    // Unit length: (0, 1) points down the screen.
    glm::vec2 Direction{0.0f, 1.0f};
    // Radians clockwise from pointing up: what an arrow drawn pointing up is
    // turned by.
    float Angle() const;
};

// Places the pointer for `world` seen through `view` (the camera as the
// renderer draws it, on a viewport of the canvas's shape). A point out of
// the marker's area is pointed at from the middle of the canvas along the
// line to where it is seen; a point behind the camera towards the side of
// the view it lies on (with the camera above and behind the player, a goal
// far behind the player points down the screen). The arrow's area is taken
// to hold the middle of the canvas; where it does not, it is grown to.
PointerPlacement PlacePointer(const Engine::CameraView& view, const glm::vec3& world, const PointerBounds& bounds);

}  // namespace Tidewren

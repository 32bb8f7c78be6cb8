#include "ui/GoalPointerPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace Tidewren {
namespace {

// Clip space's w this close to 0 is on the camera's own plane: no point on
// screen, only a side.
constexpr float OnTheCameraPlane = 1e-4f;

// How far along `direction` from `from`, inside the box, the ray leaves it.
float ExitDistance(glm::vec2 from, glm::vec2 direction, const Engine::UiRect& box) {
    float distance = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > 0.0f) distance = std::min(distance, (box.Max[axis] - from[axis]) / direction[axis]);
        if (direction[axis] < 0.0f) distance = std::min(distance, (box.Min[axis] - from[axis]) / direction[axis]);
    }
    return std::max(distance, 0.0f);
}

bool Inside(glm::vec2 point, const Engine::UiRect& box) {
    return point.x >= box.Min.x && point.x <= box.Max.x && point.y >= box.Min.y && point.y <= box.Max.y;
}

}  // namespace

float PointerPlacement::Angle() const { return std::atan2(Direction.x, -Direction.y); }

PointerPlacement PlacePointer(const Engine::CameraView& view, const glm::vec3& world, const PointerBounds& bounds) {
    const glm::vec2 middle = bounds.Canvas * 0.5f;
    const glm::vec4 clip = view.ViewProjection() * glm::vec4(world, 1.0f);
    PointerPlacement placement;
    // From the middle of the canvas towards the point, y down; for a point
    // behind the camera its side of the view, not the mirror image a
    // division by a negative w would give.
    const float w = std::max(std::abs(clip.w), OnTheCameraPlane);
    const glm::vec2 offset(clip.x / w * middle.x, -clip.y / w * middle.y);
    if (clip.w > OnTheCameraPlane && Inside(middle + offset, bounds.Marker)) {
        placement.OnScreen = true;
        placement.At = middle + offset;
        return placement;
    }
    const float length = glm::length(offset);
    placement.Direction = length > 1e-6f ? offset / length : glm::vec2(0.0f, 1.0f);
    const Engine::UiRect area{glm::min(bounds.Arrow.Min, middle), glm::max(bounds.Arrow.Max, middle)};
    placement.At = middle + placement.Direction * ExitDistance(middle, placement.Direction, area);
    return placement;
}

}  // namespace Tidewren

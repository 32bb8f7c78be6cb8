#include "level/handover/HandOverSpotShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tidewren {
namespace {

// Quarter circles are drawn with this many strokes: round enough on a phone
// at the sizes spots have, few enough to stay cheap.
constexpr int StrokesPerCorner = 4;
// The share of each ring tick left empty.
constexpr float RingGap = 0.25f;

// A stroke from its middle along the direction (dx, dz): the yaw that lays
// the local x axis, (cos yaw, -sin yaw) on x-z, along it.
SpotStroke Along(glm::vec2 middle, float dx, float dz, float length) {
    return {middle, std::atan2(-dz, dx), length};
}

}  // namespace

std::vector<SpotStroke> OutlineStrokes(float width, float length, float lineWidth, float cornerRadius) {
    const float halfX = width * 0.5f - lineWidth * 0.5f;
    const float halfZ = length * 0.5f - lineWidth * 0.5f;
    const float radius = std::max(cornerRadius - lineWidth * 0.5f, 0.0f);
    std::vector<SpotStroke> strokes;
    if (radius <= 0.0f) {
        // Square corners: the sides along x run the whole width and cover them.
        strokes.push_back(Along({0.0f, halfZ}, 1.0f, 0.0f, width));
        strokes.push_back(Along({0.0f, -halfZ}, 1.0f, 0.0f, width));
        strokes.push_back(Along({halfX, 0.0f}, 0.0f, 1.0f, std::max(length - 2.0f * lineWidth, 0.0f)));
        strokes.push_back(Along({-halfX, 0.0f}, 0.0f, 1.0f, std::max(length - 2.0f * lineWidth, 0.0f)));
        return strokes;
    }
    // A side the corners meet across (the short sides of a stadium) has none.
    const float sideX = 2.0f * (halfX - radius);
    const float sideZ = 2.0f * (halfZ - radius);
    if (sideX > 1e-4f) {
        strokes.push_back(Along({0.0f, halfZ}, 1.0f, 0.0f, sideX));
        strokes.push_back(Along({0.0f, -halfZ}, 1.0f, 0.0f, sideX));
    }
    if (sideZ > 1e-4f) {
        strokes.push_back(Along({halfX, 0.0f}, 0.0f, 1.0f, sideZ));
        strokes.push_back(Along({-halfX, 0.0f}, 0.0f, 1.0f, sideZ));
    }
    // Each corner's strokes touch its quarter circle at their middles; a
    // little longer than the tangent polygon's sides so that the outer side
    // of each joint is closed.
    const float step = std::numbers::pi_v<float> * 0.5f / StrokesPerCorner;
    const float strokeLength = 2.0f * radius * std::tan(step * 0.5f) + lineWidth * std::tan(step * 0.5f);
    const glm::vec2 corners[] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    for (const glm::vec2 sign : corners) {
        const glm::vec2 centre{sign.x * (halfX - radius), sign.y * (halfZ - radius)};
        for (int i = 0; i < StrokesPerCorner; ++i) {
            const float angle = (static_cast<float>(i) + 0.5f) * step;
            const glm::vec2 out{sign.x * std::cos(angle), sign.y * std::sin(angle)};
            strokes.push_back(Along(centre + radius * out, -out.y, out.x, strokeLength));
        }
    }
    return strokes;
}

std::vector<SpotStroke> RingStrokes(float radius, float lineWidth, int segments) {
    const float middle = radius - lineWidth * 0.5f;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    const float strokeLength = 2.0f * middle * std::tan(step * 0.5f) * (1.0f - RingGap);
    std::vector<SpotStroke> strokes;
    strokes.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f) * step;  // from +z towards +x
        const glm::vec2 out{std::sin(angle), std::cos(angle)};
        strokes.push_back(Along(middle * out, out.y, -out.x, strokeLength));
    }
    return strokes;
}

}  // namespace Tidewren

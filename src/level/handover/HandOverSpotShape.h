#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace Tidewren {

// One straight stroke of a marked spot's line on the ground, in the spot's
// own space: its middle on x-z, its turn (a yaw in radians, which lays the
// stroke's length along the turned x axis) and its length. Every stroke of a
// line is as wide as the line.
struct SpotStroke {
    glm::vec2 Middle{0.0f};
    float Yaw = 0.0f;
    float Length = 0.0f;
};

// The strokes of a rounded rectangle's outline whose outer edge is `width`
// along x by `length` along z, centred on the origin, with corners of outer
// radius `cornerRadius` (0 for square corners; at most half the shorter
// side), the line `lineWidth` wide inward: the straight sides (none where
// the corners meet across a side), then each corner as a few short
// strokes. Strokes may overlap where they meet; they are drawn opaque, so
// nothing shows it.
std::vector<SpotStroke> OutlineStrokes(float width, float length, float lineWidth, float cornerRadius);

// `segments` strokes around a circle of outer radius `radius`, the line
// `lineWidth` wide inward, with a small gap between strokes so the ring
// reads as ticks that can be counted off. Stroke 0 is at the top of the
// screen (+z, where the camera looks) and the rest follow clockwise seen
// from above (towards +x first).
std::vector<SpotStroke> RingStrokes(float radius, float lineWidth, int segments);

}  // namespace Tidewren

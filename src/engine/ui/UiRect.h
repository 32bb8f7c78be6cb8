#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace Engine {

// An axis-aligned rectangle, y down (window units or canvas units, as said
// where it is used).
struct UiRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    bool HasArea() const { return Max.x > Min.x && Max.y > Min.y; }
    // Edges included on the top left, excluded on the bottom right, so two
    // rectangles that share an edge never both contain a point of it.
    bool Contains(glm::vec2 point) const {
        return point.x >= Min.x && point.y >= Min.y && point.x < Max.x && point.y < Max.y;
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace Engine

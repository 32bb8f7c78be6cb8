#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace Engine {

// One input event in window pixels (origin top left, y down), as the window
// or a headless script delivers it. Touches and the left mouse button are
// both pointers; the mouse is pointer 0.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Kind Type = Kind::PointerDown;
    std::int64_t Pointer = 0;
    glm::vec2 Position{0.0f};
    // Key name as SDL spells it ("Left", "W", "F3", "Escape").
    std::string Key;
};

}  // namespace Engine

#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"

namespace Engine {
class SceneObject;
class WorldLabel;
}  // namespace Engine

namespace Tidewren {

// A rectangle on the picture, in window units (origin top left, y down).
struct ScreenBox {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    ScreenBox Moved(glm::vec2 by) const { return {Min + by, Max + by}; }
    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    // Whether the two come closer than gap.x across and gap.y up or down,
    // both at once.
    bool Overlaps(const ScreenBox& other, glm::vec2 gap) const;
};

// What a received-amount pop-up covers at full size, relative to its
// position: the box of the world around the corners of its meshes (as the
// renderer sizes them) and its amount label, whose text and picture keep
// their size on the picture. Read from the pop-up once, it is then seen
// anywhere in the world through any camera without touching the object.
class PopupFootprint {
public:
    // The box of a label's text drawn at `anchor` (the label's projected
    // point): centred on it, with its baseline 0.35 of the height below, in
    // DejaVu Sans, the game's typeface. It holds a pop-up's "+" and digits,
    // whose widths it knows; any other character counts as wide as "+".
    static ScreenBox TextBox(std::string_view text, float pixelHeight, glm::vec2 anchor);

    // Nothing at all.
    PopupFootprint() = default;
    // A box of the world around the position, from `min` to `max`.
    PopupFootprint(const glm::vec3& min, const glm::vec3& max) : _meshMin(min), _meshMax(max), _meshes(true) {}
    // `popup` (active, at the scale it shows at) as it stands around its
    // position; `label` (null: none) is its amount label.
    static PopupFootprint Of(const Engine::SceneObject& popup, const Engine::WorldLabel* label);

    // The box with the pop-up's position at `position`, on a picture of
    // `screen` through `view`; none when nothing shows or a part is behind
    // the camera or beyond its range.
    std::optional<ScreenBox> At(const glm::vec3& position, const Engine::CameraView& view, glm::vec2 screen) const;
    // The box of its text alone there; none without text or off the
    // camera's range.
    std::optional<ScreenBox> TextAt(const glm::vec3& position, const Engine::CameraView& view, glm::vec2 screen) const;

private:
    void AddMeshes(const Engine::SceneObject& object, const glm::vec3& origin);

    glm::vec3 _meshMin{0.0f};
    glm::vec3 _meshMax{0.0f};
    bool _meshes = false;
    bool _label = false;
    glm::vec3 _labelPoint{0.0f};
    ScreenBox _text;  // around the label's point; empty without text
    bool _hasText = false;
    float _imageSize = 0.0f;  // 0: no picture
};

}  // namespace Tidewren

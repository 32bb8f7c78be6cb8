#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiElement.h"

namespace Engine {

class InputRoutes;

enum class JoystickAxes { Both, Horizontal, Vertical };

// Settings of the floating joystick; sizes in canvas units (reference
// pixels), so the stick keeps its size on screen as the canvas scales.
struct JoystickSettings {
    // How far the finger must travel from where it went down for full
    // deflection; beyond it the direction stays at length 1.
    float Range = 90.0f;
    // A fraction of the range: a deflection shorter than this reads as zero.
    float DeadZone = 0.1f;
    JoystickAxes Axes = JoystickAxes::Both;
    // The drawn base (a disc around where the touch began) and knob.
    float BaseSize = 180.0f;
    float KnobSize = 80.0f;
    glm::vec4 BaseColor{1.0f, 1.0f, 1.0f, 0.35f};
    glm::vec4 KnobColor{1.0f, 1.0f, 1.0f, 0.9f};
    // Arrow keys and WASD steer as well (desktop).
    bool Keys = true;
};

// An on-screen joystick that appears where a touch (or the left mouse
// button) goes down on its object's rectangle, the joystick area, and
// disappears when that touch ends. Buttons and blockers are asked before
// the area, so a touch that begins on a button never reaches the stick.
//
// Direction(): length at most 1, +x right and +y up on screen, zero while
// untouched or inside the dead zone (no rescaling outside it: the length is
// deflection / range, clamped to 1). With no touch the held arrow keys or
// WASD give the same kind of vector (length 1 on a diagonal too); a touch
// takes precedence over keys. One finger at a time steers; others are
// ignored until it lifts. Losing its object (deactivated, destroyed) drops
// touch and keys.
//
// Made with routes, it is one of their live joysticks while it is live, and
// their stick override, while set, is its direction (see InputRoutes). Touch
// and keys are still followed then but neither steer nor show: with a
// non-zero override the base rests in the lower middle of the area, the knob
// deflected by the override, so a watched replay shows the stick; with a
// zero override nothing is drawn. `routes` must outlive the joystick.
class FloatingJoystick final : public UiElement {
public:
    explicit FloatingJoystick(JoystickSettings settings = {}, InputRoutes* routes = nullptr)
        : _settings(settings), _routes(routes) {}

    const JoystickSettings& Settings() const { return _settings; }
    void SetSettings(const JoystickSettings& settings) { _settings = settings; }

    glm::vec2 Direction() const;
    // Whether a touch is steering it (never while overridden).
    bool IsTouched() const;
    // Where the touch began and where its knob is drawn, in window units
    // (an overridden stick is drawn elsewhere, see above).
    glm::vec2 Origin() const { return _origin; }
    glm::vec2 KnobPosition() const;

    int InputLayer() const override { return AreaLayer; }

protected:
    void Draw(DrawList2D& out, const UiPlacement& placement) override;
    bool WantsPointer() const override { return !_pointer; }
    void OnPointerDown(std::int64_t pointer, glm::vec2 position, const UiPlacement& placement) override;
    void OnPointerMove(std::int64_t pointer, glm::vec2 position) override;
    void OnPointerUp(std::int64_t pointer, glm::vec2 position, bool over) override;
    void OnPointerCancel(std::int64_t pointer) override;
    void OnKey(std::string_view key, bool down) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<glm::vec2> Override() const;
    glm::vec2 TouchDirection() const;
    glm::vec2 KeyDirection() const;
    glm::vec2 ApplyAxes(glm::vec2 direction) const;

    JoystickSettings _settings;
    InputRoutes* _routes;
    std::optional<std::int64_t> _pointer;
    glm::vec2 _origin{0.0f};
    glm::vec2 _finger{0.0f};
    // Window units per canvas unit when the touch began.
    float _pixelScale = 1.0f;
    std::uint8_t _heldKeys = 0;
};

}  // namespace Engine

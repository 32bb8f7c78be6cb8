/*
 * Turns a touch, held keys or an override from the routes into a steering vector, and draws the
 * stick for the first and the last of these. Pointer and key callbacks just store state (_pointer,
 * _origin, _finger, _pixelScale, _heldKeys); Direction works out the vector from it on demand.
 * Stored positions are in window units with y down, while directions have y up, so y changes sign
 * between the two. OnEnable and OnDisable enter the joystick in the routes and take it out again.
 */
#include "engine/input/FloatingJoystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/InputRoutes.h"
#include "engine/render/DrawList2D.h"

namespace Engine {

namespace {

enum KeyBit : std::uint8_t { LeftKey = 1, RightKey = 2, UpKey = 4, DownKey = 8 };

std::uint8_t KeyBitOf(std::string_view key) {
    if (key == "Left" || key == "A" || key == "a") return LeftKey;
    if (key == "Right" || key == "D" || key == "d") return RightKey;
    if (key == "Up" || key == "W" || key == "w") return UpKey;
    if (key == "Down" || key == "S" || key == "s") return DownKey;
    return 0;
}

void Disc(DrawList2D& out, glm::vec2 centre, float diameter, glm::vec4 color) {
    const glm::vec2 half(diameter * 0.5f);
    out.Rect(centre - half, centre + half, color, diameter * 0.5f);
}

}  // namespace

glm::vec2 FloatingJoystick::ApplyAxes(glm::vec2 direction) const {
    if (_settings.Axes == JoystickAxes::Horizontal) direction.y = 0.0f;
    if (_settings.Axes == JoystickAxes::Vertical) direction.x = 0.0f;
    return direction;
}

// With Range 90 and a scale of 2 the range is 180 window units, so a finger 90 right of and 90
// above the origin gives (0.5, 0.5), length 0.707. Axes are cut before the dead zone is tested, so
// sideways travel alone cannot wake a vertical stick.
glm::vec2 FloatingJoystick::TouchDirection() const {
    const float range = _settings.Range * _pixelScale;
    if (!(range > 0.0f)) return glm::vec2(0.0f);
    const glm::vec2 offset = _finger - _origin;
    glm::vec2 direction = ApplyAxes(glm::vec2(offset.x, -offset.y) / range);
    const float length = glm::length(direction);
    if (length < _settings.DeadZone || length == 0.0f) return glm::vec2(0.0f);
    if (length > 1.0f) direction /= length;
    return direction;
}

// Opposite keys cancel. The axis is cut before normalising, so Right and Up on a horizontal stick
// give (1, 0), not (0.707, 0).
glm::vec2 FloatingJoystick::KeyDirection() const {
    const glm::vec2 raw(((_heldKeys & RightKey) ? 1.0f : 0.0f) - ((_heldKeys & LeftKey) ? 1.0f : 0.0f),
                        ((_heldKeys & UpKey) ? 1.0f : 0.0f) - ((_heldKeys & DownKey) ? 1.0f : 0.0f));
    const glm::vec2 direction = ApplyAxes(raw);
    const float length = glm::length(direction);
    return length > 0.0f ? direction / length : glm::vec2(0.0f);
}

std::optional<glm::vec2> FloatingJoystick::Override() const {
    return _routes != nullptr ? _routes->StickOverride() : std::nullopt;
}

glm::vec2 FloatingJoystick::Direction() const {
    if (!IsLive()) return glm::vec2(0.0f);
    if (const auto direction = Override()) return ApplyAxes(*direction);
    // A touch answers even inside its dead zone, so held keys do not take over from a resting
    // finger.
    if (_pointer) return TouchDirection();
    return _settings.Keys ? KeyDirection() : glm::vec2(0.0f);
}

bool FloatingJoystick::IsTouched() const { return _pointer.has_value() && !Override(); }

// Held to a circle of Range around the origin: with range 90 an offset of (0, 180) is scaled by
// 0.5 to (0, 90). The axis setting is not applied, so the knob of a vertical stick follows the
// finger sideways too.
glm::vec2 FloatingJoystick::KnobPosition() const {
    if (!_pointer) return _origin;
    const float range = _settings.Range * _pixelScale;
    const glm::vec2 offset = _finger - _origin;
    const float length = glm::length(offset);
    return length > range && length > 0.0f ? _origin + offset * (range / length) : _finger;
}

void FloatingJoystick::Draw(DrawList2D& out, const UiPlacement& placement) {
    if (const auto direction = Override()) {
        const glm::vec2 deflection = ApplyAxes(*direction);
        if (deflection == glm::vec2(0.0f)) return;
        // _pixelScale belongs to a touch and may be stale here, so the scale comes from the
        // current placement.
        const float scale = std::min(std::abs(placement.Scale.x), std::abs(placement.Scale.y));
        // Where a thumb rests on a phone held upright: mid-width, three quarters down.
        const UiRect& area = placement.Screen;
        const glm::vec2 rest(area.Center().x, area.Min.y + 0.75f * area.Size().y);
        const glm::vec2 knob = rest + glm::vec2(deflection.x, -deflection.y) * (_settings.Range * scale);
        Disc(out, rest, _settings.BaseSize * scale, _settings.BaseColor);
        Disc(out, knob, _settings.KnobSize * scale, _settings.KnobColor);
        return;
    }
    if (!_pointer) return;
    Disc(out, _origin, _settings.BaseSize * _pixelScale, _settings.BaseColor);
    Disc(out, KnobPosition(), _settings.KnobSize * _pixelScale, _settings.KnobColor);
}

void FloatingJoystick::OnPointerDown(std::int64_t pointer, glm::vec2 position, const UiPlacement& placement) {
    _pointer = pointer;
    _origin = _finger = position;
    _pixelScale = std::min(std::abs(placement.Scale.x), std::abs(placement.Scale.y));
}

void FloatingJoystick::OnPointerMove(std::int64_t pointer, glm::vec2 position) {
    // An empty _pointer equals no id, so moves without an accepted touch are ignored.
    if (_pointer == pointer) _finger = position;
}

void FloatingJoystick::OnPointerUp(std::int64_t pointer, glm::vec2 /*position*/, bool /*over*/) {
    if (_pointer == pointer) _pointer.reset();
}

void FloatingJoystick::OnPointerCancel(std::int64_t pointer) {
    if (_pointer == pointer) _pointer.reset();
}

void FloatingJoystick::OnKey(std::string_view key, bool down) {
    const std::uint8_t bit = KeyBitOf(key);
    _heldKeys = down ? static_cast<std::uint8_t>(_heldKeys | bit) : static_cast<std::uint8_t>(_heldKeys & ~bit);
}

void FloatingJoystick::OnEnable() {
    if (_routes != nullptr) _routes->JoystickLive(*this);
}

void FloatingJoystick::OnDisable() {
    if (_routes != nullptr) _routes->JoystickGone(*this);
    // Clearing the pointer lets WantsPointer accept a new touch once the stick is enabled again.
    _pointer.reset();
    _heldKeys = 0;
}

}  // namespace Engine

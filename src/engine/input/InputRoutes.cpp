/*
 * Connects joysticks, button clicks and scripted input with the code that listens to them.
 * Joysticks enter and leave a list as they go live or away, and the front one answers
 * StickDirection, reading the stored override back from here. Clicks reported to ButtonClicked are
 * dispatched to the OnClick listeners.
 */
#include "engine/input/InputRoutes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/FloatingJoystick.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"

namespace Engine {

namespace {

// Normalising leaves a length that float rounding may put a hair above 1;
// cutting such a vector again would change its bits.
constexpr float UnitLengthTolerance = 1e-5f;

// (3, 4) has length 5 and becomes (0.6, 0.8); a shorter vector passes unchanged, and one with a
// NaN or infinite part becomes zero.
glm::vec2 CutToUnitLength(glm::vec2 direction) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) return glm::vec2(0.0f);
    const float length = glm::length(direction);
    return length > 1.0f + UnitLengthTolerance ? direction / length : direction;
}

}  // namespace

InputRoutes::InputRoutes(ILog& log)
    : _clicks(CallbackList<std::string_view>::Create(log, "input routes click")) {}

void InputRoutes::SetStickOverride(std::optional<glm::vec2> direction) {
    _stickOverride = direction ? std::optional(CutToUnitLength(*direction)) : std::nullopt;
}

// Without a live joystick the result is zero even when an override is set.
glm::vec2 InputRoutes::StickDirection() const {
    return _joysticks.empty() ? glm::vec2(0.0f) : _joysticks.front()->Direction();
}

Subscription InputRoutes::OnClick(std::function<void(std::string_view name)> listener) {
    return _clicks->Add(std::move(listener));
}

// Buttons that are not live, not interactable or not shown are passed over, so a hidden button
// does not mask a usable one of the same name.
bool InputRoutes::ClickButton(UiRoot& root, std::string_view name) {
    std::vector<UiButton*> buttons;
    root.Object().GetComponentsInChildren(buttons);
    const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const UiButton* button) {
        return button->Object().Name() == name && button->IsLive() && button->Interactable &&
               root.IsShown(button->Object());
    });
    if (found == buttons.end()) return false;
    (*found)->Click();
    return true;
}

void InputRoutes::JoystickLive(FloatingJoystick& joystick) {
    // Keeps a repeated call from listing the joystick twice; its place matters, since the front
    // one steers.
    if (std::find(_joysticks.begin(), _joysticks.end(), &joystick) == _joysticks.end()) {
        _joysticks.push_back(&joystick);
    }
}

void InputRoutes::JoystickGone(const FloatingJoystick& joystick) { std::erase(_joysticks, &joystick); }

void InputRoutes::ButtonClicked(std::string_view name) { _clicks->Dispatch(name); }

}  // namespace Engine

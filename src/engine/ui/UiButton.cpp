/*
 * Turns a pointer's press and release into a click. The press stores the pointer's id, and only a
 * release of that same pointer over the button goes on to Click, which tells the routes first and
 * the listeners second.
 */
#include "engine/ui/UiButton.h"

#include <string>

#include "engine/input/InputRoutes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Subscription UiButton::AddClickListener(std::function<void()> listener) {
    if (Object().IsDestroyed()) return {};
    if (!_listeners) _listeners = CallbackList<>::Create(Object().GetScene().Log(), "button click");
    return _listeners->Add(std::move(listener));
}

void UiButton::RemoveAllListeners() { _listeners.reset(); }

void UiButton::Click() {
    if (!IsLive() || !Interactable) return;
    ++_clicks;
    if (_routes != nullptr) {
        // A copy: a listener may rename the object.
        const std::string name = Object().Name();
        _routes->ButtonClicked(name);
    }
    // Held here: a listener may destroy the button or drop the listeners.
    if (const auto listeners = _listeners) listeners->Dispatch();
}

void UiButton::OnPointerDown(std::int64_t pointer, glm::vec2 /*position*/, const UiPlacement& /*placement*/) {
    _pressedBy = pointer;
}

void UiButton::OnPointerUp(std::int64_t pointer, glm::vec2 /*position*/, bool over) {
    if (_pressedBy != pointer) return;
    // Cleared before the click, so listeners already find the button unpressed, and a release
    // outside it ends the press too.
    _pressedBy.reset();
    if (over) Click();
}

void UiButton::OnPointerCancel(std::int64_t pointer) {
    if (_pressedBy == pointer) _pressedBy.reset();
}

// Forgets the press, so a release that comes after the button was disabled makes no click.
void UiButton::OnDisable() { _pressedBy.reset(); }

void UiButton::OnDestroy() { RemoveAllListeners(); }

}  // namespace Engine

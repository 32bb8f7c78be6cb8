/*
 * Looks up the joystick once, when the context is set, then polls it from a frame callback that
 * writes its direction into the shared input property.
 */
#include "level/input/InputReaderView.h"

#include "engine/input/FloatingJoystick.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

void InputReaderView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    if (auto* joystick = Object().GetComponent<Engine::FloatingJoystick>()) _joystick = Object().HandleOf(*joystick);
    // The callback captures this, so it is tied to the object and must not outlive it.
    Object().TieToLifetime(Object().GetScene().GetScheduler().EveryFrame([this] { Sample(); }));
}

void InputReaderView::Sample() {
    // Once the joystick is gone nothing is written, and the property keeps its last value.
    if (Engine::FloatingJoystick* joystick = _joystick.Get()) _ctx.JoystickInput->SetValue(joystick->Direction());
}

void RegisterInputReaderView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<InputReaderView>(registry, "InputReaderView");
}

}  // namespace Tidewren

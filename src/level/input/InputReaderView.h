#pragma once

#include <glm/vec2.hpp>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"

namespace Engine {
class FloatingJoystick;
}

namespace Tidewren {

// Sits beside the floating joystick on the input reader's template and copies
// the stick's direction, unchanged, into the level's joystick input once per
// rendered frame (every-frame phase) for as long as its object lives. The
// property notifies only on change, so a finger held still is heard once.
class InputReaderView final : public Engine::Component {
public:
    struct Ctx {
        Engine::ReactiveProperty<glm::vec2>* JoystickInput;
    };

    // Without a joystick on its object the view writes nothing.
    void SetCtx(const Ctx& ctx);

private:
    void Sample();

    Ctx _ctx{};
    Engine::ComponentHandle<Engine::FloatingJoystick> _joystick;
};

// "InputReaderView" (no parameters).
void RegisterInputReaderView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

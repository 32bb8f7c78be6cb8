#pragma once

#include <glm/vec2.hpp>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "content/LevelState.h"

namespace Tidewren {

// Turns the joystick into the movement the player applies: a unit vector in
// the stick's direction (so any deflection past the stick's dead zone walks
// at full speed), or zero while the level is paused or completed. A level
// resuming with the stick held moves at once in the held direction.
class PlayerMoverPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Tidewren::LevelState>* LevelState;
        Engine::IReadOnlyReactiveProperty<glm::vec2>* JoystickInput;
        Engine::ReactiveProperty<glm::vec2>* MovementInput;
    };

    // Lengths at most this are no direction at all.
    static constexpr float MinimalLength = 0.00001f;

    explicit PlayerMoverPM(Ctx ctx);

    static glm::vec2 Normalized(glm::vec2 value);

private:
    void Apply(Tidewren::LevelState state, glm::vec2 joystick);

    Ctx _ctx;
};

}  // namespace Tidewren

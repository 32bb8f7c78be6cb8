/*
 * Recomputes the movement whenever the level state or the joystick changes, combining the new
 * value with the other's current one.
 */
#include "level/player/PlayerMoverPM.h"

#include <glm/geometric.hpp>

namespace Tidewren {

PlayerMoverPM::PlayerMoverPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.LevelState->Subscribe(
        [this](const Tidewren::LevelState& state) { Apply(state, _ctx.JoystickInput->Value()); }));
    AddForDisposal(_ctx.JoystickInput->Subscribe(
        [this](const glm::vec2& joystick) { Apply(_ctx.LevelState->Value(), joystick); }));
}

glm::vec2 PlayerMoverPM::Normalized(glm::vec2 value) {
    const float length = glm::length(value);
    // Tiny lengths give zero, which also avoids dividing by 0; (3, 4) has length 5 and gives (0.6,
    // 0.8).
    return length <= MinimalLength ? glm::vec2(0.0f) : value / length;
}

void PlayerMoverPM::Apply(Tidewren::LevelState state, glm::vec2 joystick) {
    _ctx.MovementInput->SetValue(state == LevelState::LevelInProcess ? Normalized(joystick) : glm::vec2(0.0f));
}

}  // namespace Tidewren

#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"

namespace Tidewren {

// How the player moves, swamps and hands resources over. The defaults are
// the record's own; authored values replace them (a speed of 0 cannot move).
struct PlayerConfigData {
    // Authored start position; the player template's own placement is used.
    glm::vec3 Position{0.0f};
    float MovementSpeed = 0.0f;
    // Coins at the first start and whenever the chain of levels starts over.
    std::int32_t StartCoinsAmount = 0;
    // Gap between consecutive animals of the trail.
    std::int32_t TrailGap = 10;
    // Reach of the swamper's view cone.
    float SwampRadius = 5.0f;
    // Targets this close are found whatever their direction.
    float CloseInSwampRadius = 2.5f;
    // Opening angle of the view cone, degrees.
    float SwampAngle = 50.0f;
    // Hand-over pace: starts at the minimum, grows by the acceleration each
    // step up to the maximum; the amount per step grows by the increase.
    float ResourceReceivingMinSpeed = 1.0f;
    float ResourceReceivingMaxSpeed = 5.0f;
    float ResourceReceivingSpeedAcceleration = 0.0f;
    float ResourceReceivingAmountIncrease = 0.0f;
    // Flight time of one handed token.
    float ResourceReceivingDuration = 0.1f;
    Engine::Ease ResourceReceivingEase = Engine::Ease::Unset;
};

}  // namespace Tidewren

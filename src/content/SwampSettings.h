#pragma once

#include "engine/tween/Ease.h"

namespace Tidewren {

// How a heap or plant gives way under the swamper: swamp builds up by
// SwampInterval per tick, is lost after SwampDuration without one, and the
// target bursts at SwampDelay.
struct SwampSettings {
    float SwampDelay = 0.5f;
    float SwampInterval = 0.1f;
    float FinalSwampDelay = 0.5f;
    float SwampDuration = 0.2f;
    float ShakeStrength = 0.1f;
    Engine::Ease EaseType = Engine::Ease::Unset;
    float SwampCompressionX = 0.0f;
    float SwampCompressionY = 0.0f;
    float SwampCompressionZ = 0.0f;
};

}  // namespace Tidewren

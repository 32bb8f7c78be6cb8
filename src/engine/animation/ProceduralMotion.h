#pragma once

#include <glm/vec3.hpp>

#include "engine/animation/AnimatorSettings.h"

namespace Engine {

// How far a loop moves the visual from its rest position, `seconds` after the
// loop turned on (0 at 0, and 0 again after every whole period).
glm::vec3 LoopOffset(const AnimatorMotionSettings& motion, double seconds);

// The factor a one-shot puts on the visual's rest scale at `progress` in
// [0, 1] of its length; exactly 1 on every axis at the end.
glm::vec3 OneShotScale(const AnimatorMotionSettings& motion, float progress);

}  // namespace Engine

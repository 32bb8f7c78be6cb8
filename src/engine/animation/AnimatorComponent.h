#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Registers "Animator", so templates can declare an object's animations:
//
//   { "type": "Animator", "parameters": {
//       "visual": "Visual",
//       "speed": 1.0,
//       "blend": 0.15,
//       "idle": { "motion": "bob", "height": 0.04, "period": 1.6 },
//       "bools": {
//         "IsMoving":   { "motion": "bounce", "height": 0.15, "period": 0.32 },
//         "IsSwamping": {} },
//       "triggers": {
//         "AnimalReveal": { "motion": "squash", "amount": 0.25, "duration": 0.3 },
//         "Appear":       { "motion": "pop", "duration": 0.35 } } } }
//
// Every field is optional. "visual" is the path of the child that moves
// (default "Visual"; "" for the object itself). "speed" (default 1) and
// "blend" (seconds a loop takes to fade in or out, default 0.15) are at least
// 0. "idle" plays while no bool's loop is on. "bools" and "triggers" map
// parameter names to what they play ({} for nothing: the parameter is only
// recorded); while several bools are true, the first listed wins. Loops on
// bools and the idle: "bob" (height 0.05, period 1.5) and "bounce" (height
// 0.15, period 0.35); one-shots on triggers: "squash" (amount, a fraction
// below 1, 0.2; duration 0.25) and "pop" (duration 0.3). Heights in metres,
// periods and durations in seconds, positive.
void RegisterAnimatorComponent(ComponentRegistry& registry);

}  // namespace Engine

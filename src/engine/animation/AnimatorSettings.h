#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// The procedural animations an animator plays on its visual. Loops (bob,
// bounce) move the visual up and down while they are on; one-shots (squash,
// pop) scale it once when their trigger is set.
//   Bob     Amount: height in metres; Seconds: period. A smooth rise and fall.
//   Bounce  Amount: height in metres; Seconds: one hop. Hops off the ground.
//   Squash  Amount: fraction (0 to 1) by which it flattens and widens at the
//           middle; Seconds: duration.
//   Pop     Seconds: duration. Grows from nothing, overshoots a little, and
//           settles at full size (appearing).
enum class AnimatorMotion { None, Bob, Bounce, Squash, Pop };

bool IsLoopMotion(AnimatorMotion motion);
bool IsOneShotMotion(AnimatorMotion motion);

struct AnimatorMotionSettings {
    AnimatorMotion Motion = AnimatorMotion::None;
    float Amount = 0.0f;
    double Seconds = 0.0;
};

// A declared parameter and what it plays (None: it is only recorded).
struct AnimatorParameterSettings {
    std::string Name;
    AnimatorMotionSettings Motion;
};

struct AnimatorSettings {
    // The child that moves, by path from the animator's object ("Visual",
    // "Body/Model"); empty for the object itself.
    std::string Visual = "Visual";
    // Playback speed: 1 plays every motion at its own pace.
    float Speed = 1.0f;
    // Seconds for a loop to fade in or out when it turns on or off.
    double BlendSeconds = 0.15;
    // Plays while no bool's loop is on (None: the visual rests).
    AnimatorMotionSettings Idle;
    // Bool parameters. While several are true, the loop of the first listed
    // plays.
    std::vector<AnimatorParameterSettings> Bools;
    // Trigger parameters; setting one (re)starts its one-shot.
    std::vector<AnimatorParameterSettings> Triggers;
};

// The animator's template parameters (docs in RegisterAnimatorComponent).
// Throws ComponentParameterError naming the field at fault.
AnimatorSettings ParseAnimatorSettings(const nlohmann::ordered_json& parameters);

// Throws std::invalid_argument for settings an animator cannot play: a loop
// on a trigger or a one-shot on a bool or as the idle, a non-positive length,
// a negative speed, names repeated or sharing a number.
void CheckAnimatorSettings(const AnimatorSettings& settings);

}  // namespace Engine

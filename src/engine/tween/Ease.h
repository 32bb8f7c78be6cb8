#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// The standard easing curves. Unset stands for "no curve chosen" (content
// that leaves its easing empty) and eases as DefaultEase.
enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What an unset ease means: a quick start that settles gently, the curve
// that reads best for the pops, jumps and moves of the game.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress for `t` in [0, 1] (clamped): 0 at 0 and 1 at 1 for every
// curve; back and elastic overshoot in between.
float Evaluate(Ease ease, float t);

// Content names: "Linear", "OutQuad", "InOutElastic", ... and "Unset".
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace Engine

/*
 * Computes the animator's motions as pure functions of time, with no state kept between calls.
 * LoopOffset gives a vertical offset from seconds, and OneShotScale a scale factor from progress,
 * so the caller keeps the clock.
 */
#include "engine/animation/ProceduralMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"

namespace Engine {

namespace {

constexpr double Pi = 3.14159265358979323846;

}  // namespace

glm::vec3 LoopOffset(const AnimatorMotionSettings& motion, double seconds) {
    // A motion of None has a length of 0 by default, and fmod by 0 would give NaN. One-shots also
    // end with no offset, through the default case below.
    if (!(motion.Seconds > 0.0)) return glm::vec3(0.0f);
    // The phase within one period, so that long runs keep their precision.
    const double phase = std::fmod(std::max(seconds, 0.0), motion.Seconds) / motion.Seconds;
    double height = 0.0;
    switch (motion.Motion) {
        case AnimatorMotion::Bob:
            // With height 0.04 and period 1.6, 2.0 seconds gives phase 0.25, height 0.5 and an
            // offset of 0.02.
            height = (1.0 - std::cos(2.0 * Pi * phase)) / 2.0;
            break;
        case AnimatorMotion::Bounce:
            // Half a sine wave per period never dips below the rest position and meets it at an
            // angle, which makes the sharp landing.
            height = std::sin(Pi * phase);
            break;
        default:
            break;
    }
    return {0.0f, static_cast<float>(height) * motion.Amount, 0.0f};
}

glm::vec3 OneShotScale(const AnimatorMotionSettings& motion, float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Returns the exact rest scale, also for progress past the end; the sine of Pi in floating
    // point is not quite 0.
    if (t >= 1.0f) return glm::vec3(1.0f);
    switch (motion.Motion) {
        case AnimatorMotion::Squash: {
            const float squeeze = motion.Amount * static_cast<float>(std::sin(Pi * static_cast<double>(t)));
            // An amount of 0.2 at progress 0.5 gives (1.2, 0.8, 1.2).
            return {1.0f + squeeze, 1.0f - squeeze, 1.0f + squeeze};
        }
        case AnimatorMotion::Pop:
            return glm::vec3(Evaluate(Ease::OutBack, t));
        default:
            return glm::vec3(1.0f);
    }
}

}  // namespace Engine

#pragma once

namespace Engine {

// The phone's vibration, as the game asks for it. Pulses are short and
// fire-and-forget; a continuous haptic runs until Stop, its maximum duration,
// or the next continuous haptic, whichever comes first. Main thread only.
class IHaptics {
public:
    virtual ~IHaptics() = default;

    // A light tap (a resource landing, a pickup).
    virtual void LightImpact() = 0;
    // A firm knock (a zone unlocking, a farm built).
    virtual void HeavyImpact() = 0;
    // A short, bright pulse (a swamped piece arriving).
    virtual void Success() = 0;
    // Intensity and sharpness in [0, 1] (clamped): sharpness moves the feel
    // from a soft rumble to a crisp buzz. maxSeconds bounds it (at least 0).
    virtual void PlayContinuous(float intensity, float sharpness, double maxSeconds) = 0;
    // Ends the continuous haptic; nothing happens when none runs.
    virtual void Stop() = 0;
};

}  // namespace Engine

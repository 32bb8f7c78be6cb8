/*
 * Passes haptic calls on to _device while the switch is on, and remembers a started continuous
 * haptic so that switching off can end it.
 */
#include "engine/haptics/SwitchedHaptics.h"

namespace Engine {

void SwitchedHaptics::SetOn(bool on) {
    if (!on && _continuousStarted) {
        _continuousStarted = false;
        _device.Stop();
    }
    _on = on;
}

void SwitchedHaptics::LightImpact() {
    if (_on) _device.LightImpact();
}

void SwitchedHaptics::HeavyImpact() {
    if (_on) _device.HeavyImpact();
}

void SwitchedHaptics::Success() {
    if (_on) _device.Success();
}

void SwitchedHaptics::PlayContinuous(float intensity, float sharpness, double maxSeconds) {
    if (!_on) return;
    _continuousStarted = true;
    _device.PlayContinuous(intensity, sharpness, maxSeconds);
}

void SwitchedHaptics::Stop() {
    // While off nothing is left to end: SetOn(false) has already stopped what was started.
    if (!_on) return;
    _continuousStarted = false;
    _device.Stop();
}

}  // namespace Engine

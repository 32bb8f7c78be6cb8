#pragma once

#include "engine/haptics/IHaptics.h"

namespace Engine {

// The player's haptics switch in front of the device: while it is off no
// call reaches the device, and turning it off stops a continuous haptic the
// device may still be playing. On at first. `device` must outlive it.
class SwitchedHaptics final : public IHaptics {
public:
    explicit SwitchedHaptics(IHaptics& device) : _device(device) {}

    bool IsOn() const { return _on; }
    void SetOn(bool on);

    void LightImpact() override;
    void HeavyImpact() override;
    void Success() override;
    void PlayContinuous(float intensity, float sharpness, double maxSeconds) override;
    void Stop() override;

private:
    IHaptics& _device;
    bool _on = true;
    // A continuous haptic was started and not stopped since (it may have run
    // out, or a device that rumbles one thing at a time may have dropped it
    // for a pulse).
    bool _continuousStarted = false;
};

}  // namespace Engine

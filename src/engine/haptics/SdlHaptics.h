#pragma once

#include <memory>

#include "engine/core/ILog.h"
#include "engine/haptics/IHaptics.h"

namespace Engine {

// Haptics through SDL: the first haptic device that can rumble, else the
// first game controller with rumble motors. Without either nothing vibrates,
// and the first call writes once to the log that haptics are unavailable.
// Devices are looked for once, at construction. A pulse replaces a running
// continuous haptic (the device has one rumble at a time).
class SdlHaptics final : public IHaptics {
public:
    explicit SdlHaptics(ILog& log);
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;
    ~SdlHaptics() override;

    bool IsAvailable() const;

    void LightImpact() override;
    void HeavyImpact() override;
    void Success() override;
    void PlayContinuous(float intensity, float sharpness, double maxSeconds) override;
    void Stop() override;

private:
    struct Device;
    void Rumble(float intensity, float sharpness, double seconds);

    ILog& _log;
    std::unique_ptr<Device> _device;
    bool _reportedUnavailable = false;
};

}  // namespace Engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/haptics/IHaptics.h"
#include "engine/time/FrameTime.h"

namespace Engine {

enum class HapticKind { LightImpact, HeavyImpact, Success, Continuous, Stop };

std::string HapticKindName(HapticKind kind);

// One call, with the frame and game time it came in.
struct HapticCall {
    HapticKind Kind = HapticKind::LightImpact;
    std::int64_t Frame = 0;
    Ticks Time = 0;
    // Continuous only (clamped as a device would take them).
    float Intensity = 0.0f;
    float Sharpness = 0.0f;
    double MaxSeconds = 0.0;

    bool operator==(const HapticCall&) const = default;
};

// Haptics for headless runs and tests: nothing vibrates, every call is kept.
class RecordingHaptics final : public IHaptics {
public:
    // `time` is the loop's frame clock (Scheduler::Time()), read at each call.
    explicit RecordingHaptics(const FrameTime& time) : _time(time) {}

    void LightImpact() override { Record({HapticKind::LightImpact}); }
    void HeavyImpact() override { Record({HapticKind::HeavyImpact}); }
    void Success() override { Record({HapticKind::Success}); }
    void PlayContinuous(float intensity, float sharpness, double maxSeconds) override;
    void Stop() override;

    const std::vector<HapticCall>& Calls() const { return _calls; }
    // "LightImpact@12", "Continuous(0.3,0.8,10)@40", ... for compact checks.
    std::vector<std::string> Summary() const;
    // Whether a continuous haptic would still be running now: started, not
    // stopped or replaced, and within its maximum duration.
    bool IsContinuousRunning() const;
    void Clear() { _calls.clear(); }

private:
    void Record(HapticCall call);

    const FrameTime& _time;
    std::vector<HapticCall> _calls;
    bool _continuous = false;
    Ticks _continuousEnd = 0;
};

}  // namespace Engine

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BoundedHistory.h"
#include "engine/haptics/IHaptics.h"
#include "engine/time/FrameTime.h"

namespace Engine {

enum class HapticKind { LightImpact, HeavyImpact, Success, Continuous, Stop };
// Stop is the last kind.
inline constexpr std::size_t HapticKindCount = static_cast<std::size_t>(HapticKind::Stop) + 1;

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

// Haptics for headless runs and tests: nothing vibrates; the last calls are
// kept with their frame and time, and every call is counted by kind, so that
// hours of headless play take no more memory than a minute.
class RecordingHaptics final : public IHaptics {
public:
    // How many of the last calls are kept unless a caller says otherwise.
    static constexpr std::size_t DefaultKeptCalls = 256;

    // `time` is the loop's frame clock (Scheduler::Time()), read at each call.
    // `keptCalls` (at least 1) bounds Calls().
    explicit RecordingHaptics(const FrameTime& time, std::size_t keptCalls = DefaultKeptCalls);

    void LightImpact() override { Record({HapticKind::LightImpact}); }
    void HeavyImpact() override { Record({HapticKind::HeavyImpact}); }
    void Success() override { Record({HapticKind::Success}); }
    void PlayContinuous(float intensity, float sharpness, double maxSeconds) override;
    void Stop() override;

    // The last calls, oldest first: all of them until more than the kept
    // number came.
    const BoundedHistory<HapticCall>& Calls() const { return _calls; }
    // Every call since the start (or Clear), and those of one kind.
    std::int64_t TotalCalls() const { return _total; }
    std::int64_t Count(HapticKind kind) const { return _counts[static_cast<std::size_t>(kind)]; }
    // "LightImpact@12", "Continuous(0.3,0.8,10)@40", ... of Calls(), for
    // compact checks.
    std::vector<std::string> Summary() const;
    // Whether a continuous haptic would still be running now: started, not
    // stopped or replaced, and within its maximum duration.
    bool IsContinuousRunning() const;
    void Clear();

private:
    void Record(HapticCall call);

    const FrameTime& _time;
    BoundedHistory<HapticCall> _calls;
    std::int64_t _total = 0;
    std::array<std::int64_t, HapticKindCount> _counts{};
    bool _continuous = false;
    Ticks _continuousEnd = 0;
};

}  // namespace Engine

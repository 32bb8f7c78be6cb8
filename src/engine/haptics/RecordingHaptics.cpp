/*
 * Turns calls into HapticCall records stamped from the frame clock. The pulses and both continuous
 * calls go through Record, so the bounded history, the total and the per-kind counts move
 * together. Whether a continuous haptic still runs is kept apart from that history, as a flag and
 * an end time, so it survives the dropping of old calls.
 */
#include "engine/haptics/RecordingHaptics.h"

#include <algorithm>

#include <fmt/format.h>

namespace Engine {

std::string HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Continuous:
            return "Continuous";
        case HapticKind::Stop:
            return "Stop";
    }
    return "Unknown";
}

RecordingHaptics::RecordingHaptics(const FrameTime& time, std::size_t keptCalls)
    : _time(time), _calls(std::max<std::size_t>(keptCalls, 1)) {}

void RecordingHaptics::Record(HapticCall call) {
    call.Frame = _time.FrameCount;
    call.Time = _time.Time;
    _calls.push_back(call);
    ++_total;
    // The kind's value is the index: Success is 2, so it adds to _counts[2]. This holds while
    // HapticKind starts at 0 without gaps and Stop stays last.
    ++_counts[static_cast<std::size_t>(call.Kind)];
}

void RecordingHaptics::Clear() {
    _calls.clear();
    _total = 0;
    _counts.fill(0);
}

void RecordingHaptics::PlayContinuous(float intensity, float sharpness, double maxSeconds) {
    HapticCall call{HapticKind::Continuous};
    call.Intensity = std::clamp(intensity, 0.0f, 1.0f);
    call.Sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    call.MaxSeconds = std::max(maxSeconds, 0.0);
    Record(call);
    _continuous = true;
    _continuousEnd = _time.Time + SecondsToTicks(call.MaxSeconds);
}

void RecordingHaptics::Stop() {
    Record({HapticKind::Stop});
    _continuous = false;
}

// The end itself is outside: started at tick 100 for 50 ticks, it runs at 149 and not at 150.
bool RecordingHaptics::IsContinuousRunning() const { return _continuous && _time.Time < _continuousEnd; }

std::vector<std::string> RecordingHaptics::Summary() const {
    std::vector<std::string> lines;
    lines.reserve(_calls.size());
    for (const HapticCall& call : _calls) {
        std::string line = HapticKindName(call.Kind);
        if (call.Kind == HapticKind::Continuous) {
            line += fmt::format("({:g},{:g},{:g})", call.Intensity, call.Sharpness, call.MaxSeconds);
        }
        lines.push_back(line + "@" + std::to_string(call.Frame));
    }
    return lines;
}

}  // namespace Engine

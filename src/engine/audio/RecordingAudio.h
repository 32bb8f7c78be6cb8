#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/IAudio.h"
#include "engine/core/BoundedHistory.h"
#include "engine/time/FrameTime.h"

namespace Engine {

// One sound the game asked for while sound was on, with the frame and game
// time it came in: an effect at its pitch and volume, or a music loop
// started ("" for the music stopping).
struct SoundCall {
    enum class Kind { Effect, Music, StopMusic };
    Kind What = Kind::Effect;
    std::string Name;
    float Pitch = 0.0f;
    float Volume = 0.0f;
    std::int64_t Frame = 0;
    Ticks Time = 0;

    bool operator==(const SoundCall&) const = default;
};

// Sound for tests: nothing sounds; what would have sounded is kept (the last
// calls, and a count of every effect by name) with the music's state, by
// the same rules as MixerAudio: nothing while off, one loop at a time, the
// same loop asked for again is no new start, on again restarts the loop.
class RecordingAudio final : public IAudio {
public:
    static constexpr std::size_t DefaultKeptCalls = 256;

    // `time` is the loop's frame clock (Scheduler::Time()), read at each call.
    explicit RecordingAudio(const FrameTime& time, std::size_t keptCalls = DefaultKeptCalls);

    void Load(SoundBank bank) override { _bank = std::move(bank); }
    void PlayEffect(std::string_view effect, float pitch, float volume) override;
    void PlayMusicLoop(std::string_view music, float volume) override;
    void StopMusic() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return _enabled; }

    const BoundedHistory<SoundCall>& Calls() const { return _calls; }
    std::int64_t Count(std::string_view effect) const;
    // "Coin@12", "HandOver(0.43)@40", "music:Calm@3", "music:stop@90" of
    // Calls(), for compact checks; the pitch is shown for effects played at
    // a pitch above 0.
    std::vector<std::string> Summary() const;
    // The loop that sounds now ("" for none).
    const std::string& Music() const { return _musicPlaying ? _music : _none; }
    const SoundBank& Bank() const { return _bank; }
    void Clear();

private:
    void Record(SoundCall call);
    // The music's start (at its volume) or stop, as a call.
    void RecordMusic(bool starts);

    const FrameTime& _time;
    SoundBank _bank;
    BoundedHistory<SoundCall> _calls;
    std::map<std::string, std::int64_t, std::less<>> _counts;
    bool _enabled = true;
    std::string _music;
    float _musicVolume = 1.0f;
    bool _musicPlaying = false;
    std::string _none;
};

}  // namespace Engine

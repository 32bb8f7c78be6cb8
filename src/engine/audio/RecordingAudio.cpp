/*
 * Writes down sound requests instead of playing them. Effects and music changes go through Record,
 * which stamps frame and time from the shared clock, into a bounded history; effect counts live in
 * a separate map that the bound does not trim. The bank is not consulted, so a name it lacks is
 * recorded too. _music remembers the loop asked for while _musicPlaying tells whether it sounds,
 * which lets SetEnabled stop and restart it.
 */
#include "engine/audio/RecordingAudio.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {

// A keptCalls of 0 is raised to 1.
RecordingAudio::RecordingAudio(const FrameTime& time, std::size_t keptCalls)
    : _time(time), _calls(std::max<std::size_t>(keptCalls, 1)) {}

void RecordingAudio::Record(SoundCall call) {
    call.Frame = _time.FrameCount;
    call.Time = _time.Time;
    _calls.push_back(call);
}

void RecordingAudio::PlayEffect(std::string_view effect, float pitch, float volume) {
    if (!_enabled)
        return;
    Record({.What = SoundCall::Kind::Effect,
            .Name = std::string(effect),
            .Pitch = std::clamp(pitch, 0.0f, 1.0f),
            .Volume = std::clamp(volume, 0.0f, 1.0f),
            .Frame = 0,
            .Time = 0});
    auto found = _counts.find(effect);
    if (found == _counts.end())
        found = _counts.emplace(std::string(effect), 0).first;
    ++found->second;
}

void RecordingAudio::RecordMusic(bool starts) {
    Record({.What = starts ? SoundCall::Kind::Music : SoundCall::Kind::StopMusic,
            .Name = starts ? _music : std::string(),
            .Pitch = 0.0f,
            .Volume = starts ? _musicVolume : 0.0f,
            .Frame = 0,
            .Time = 0});
}

void RecordingAudio::PlayMusicLoop(std::string_view music, float volume) {
    if (_musicPlaying && _music == music)
        return;
    _music = std::string(music);
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // While off, the loop is remembered without a call, so that turning sound on can start it.
    _musicPlaying = _enabled;
    if (_enabled)
        RecordMusic(true);
}

void RecordingAudio::StopMusic() {
    const bool wasPlaying = _musicPlaying;
    _musicPlaying = false;
    if (wasPlaying)
        RecordMusic(false);
    // Cleared even when nothing played, so a loop stopped while sound is off does not start later.
    _music.clear();
}

void RecordingAudio::SetEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!enabled) {
        if (_musicPlaying)
            RecordMusic(false);
        _musicPlaying = false;
    } else if (!_music.empty()) {
        _musicPlaying = true;
        RecordMusic(true);
    }
}

std::int64_t RecordingAudio::Count(std::string_view effect) const {
    const auto found = _counts.find(effect);
    return found == _counts.end() ? 0 : found->second;
}

std::vector<std::string> RecordingAudio::Summary() const {
    std::vector<std::string> lines;
    for (const SoundCall& call : _calls) {
        switch (call.What) {
            case SoundCall::Kind::Effect:
                // An effect "HandOver" with pitch 0.426 at frame 40 gives "HandOver(0.43)@40";
                // pitch 0 leaves the brackets out.
                lines.push_back(call.Pitch > 0.0f
                                    ? fmt::format("{}({:.2f})@{}", call.Name, call.Pitch, call.Frame)
                                    : fmt::format("{}@{}", call.Name, call.Frame));
                break;
            case SoundCall::Kind::Music:
                lines.push_back(fmt::format("music:{}@{}", call.Name, call.Frame));
                break;
            case SoundCall::Kind::StopMusic:
                lines.push_back(fmt::format("music:stop@{}", call.Frame));
                break;
        }
    }
    return lines;
}

// The music state stays, so a loop that plays goes on and a repeat of it records nothing.
void RecordingAudio::Clear() {
    _calls.clear();
    _counts.clear();
}

}  // namespace Engine

/*
 * Turns requests by name into calls on mixer handles. Effects and music both pass through
 * EnsureOpen, which on first use opens the device and fills the handle maps from the bank. The
 * wanted loop is kept apart from whether it plays, so a request survives sound being off, and
 * StartMusic is the one place that starts it. Load drops the handles and closes an open device, so
 * the next sound reads the new bank.
 */
#include "engine/audio/MixerAudio.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {

MixerAudio::MixerAudio(std::unique_ptr<IMixer> mixer, ILog& log) : _mixer(std::move(mixer)), _log(log) {}

MixerAudio::~MixerAudio() {
    if (_state == State::Open)
        _mixer->Close();
}

void MixerAudio::Load(SoundBank bank) {
    _bank = std::move(bank);
    _effects.clear();
    _music.clear();
    if (_state == State::Open) {
        // Samples already read stay with the mixer until it closes; a new bank
        // is rare (tests, a reloaded content folder).
        _state = State::Closed;
        // The wanted loop stays set, but nothing restarts it here; with the flag cleared, asking
        // for the same loop again starts it.
        _musicPlaying = false;
        _mixer->Close();
    }
}

bool MixerAudio::EnsureOpen() {
    if (_state == State::Open)
        return true;
    if (_state == State::Unavailable)
        return false;
    if (const std::optional<std::string> reason = _mixer->Open()) {
        _state = State::Unavailable;
        _log.Info("Sound is unavailable, the game plays on silently: " + *reason);
        return false;
    }
    _state = State::Open;
    auto read = [this](const std::filesystem::path& file, IMixer::Loaded loaded) {
        if (loaded.Handle < 0)
            _log.Warning("Sound file " + file.string() + " could not be read: " + loaded.Error);
        return loaded.Handle;
    };
    for (const auto& [name, steps] : _bank.Effects) {
        std::vector<int>& handles = _effects[name];
        // An unreadable file keeps its place as -1, so the other steps keep their index.
        for (const auto& file : steps) handles.push_back(read(file, _mixer->LoadSample(file)));
    }
    for (const auto& [name, file] : _bank.Music) _music[name] = read(file, _mixer->LoadMusic(file));
    return true;
}

void MixerAudio::PlayEffect(std::string_view effect, float pitch, float volume) {
    if (!_enabled || !EnsureOpen())
        return;
    const auto found = _effects.find(effect);
    if (found == _effects.end() || found->second.empty())
        return;
    const std::vector<int>& steps = found->second;
    const float highest = static_cast<float>(steps.size() - 1);
    // With 4 steps and pitch 0.5, 0.5 * 3 = 1.5 rounds away from zero to index 2, the third step.
    const auto step = static_cast<std::size_t>(std::lround(std::clamp(pitch, 0.0f, 1.0f) * highest));
    if (steps[step] < 0)
        return;
    _mixer->PlaySample(steps[step], std::clamp(volume, 0.0f, 1.0f));
    _log.Debug(fmt::format("sound: {} step {} of {}", effect, step + 1, steps.size()));
}

void MixerAudio::PlayMusicLoop(std::string_view music, float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // A repeat while playing returns before the new volume is stored.
    if (_wantedMusic && _wantedMusic->Name == music && _musicPlaying)
        return;
    _wantedMusic = Wanted{.Name = std::string(music), .Volume = clamped};
    StartMusic();
}

void MixerAudio::StartMusic() {
    if (!_enabled || !_wantedMusic || !EnsureOpen())
        return;
    const auto found = _music.find(_wantedMusic->Name);
    if (found == _music.end() || found->second < 0) {
        // An unknown or unreadable loop still ends the previous one, since the request has already
        // replaced it.
        if (_musicPlaying)
            _mixer->HaltMusic(MusicFadeSeconds);
        _musicPlaying = false;
        return;
    }
    _mixer->PlayMusic(found->second, _wantedMusic->Volume, MusicFadeSeconds);
    _musicPlaying = true;
    _log.Debug("sound: music " + _wantedMusic->Name);
}

void MixerAudio::StopMusic() {
    _wantedMusic.reset();
    if (!_musicPlaying)
        return;
    _musicPlaying = false;
    _mixer->HaltMusic(MusicFadeSeconds);
}

void MixerAudio::SetEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    if (!enabled && _musicPlaying) {
        _musicPlaying = false;
        _mixer->HaltMusic(0.0);
    }
    // Set before StartMusic, which returns at once while this is false.
    _enabled = enabled;
    if (enabled)
        StartMusic();
}

}  // namespace Engine

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/IAudio.h"
#include "engine/audio/IMixer.h"
#include "engine/core/ILog.h"

namespace Engine {

// Sound through a mixer. The device opens, and the bank's files are read,
// the first time something is to sound while sound is on; a device that
// cannot open leaves the game silent with one line in the log, and the mixer
// is not asked again. A file that cannot be read is logged once and its
// sound stays silent. While sound is off the mixer is not called at all
// (turning it off stops the music, once). Each effect and loop played is
// logged at debug level.
class MixerAudio final : public IAudio {
public:
    // Music fades in and out over this long, so a loop never starts or
    // stops on a click.
    static constexpr double MusicFadeSeconds = 1.0;

    MixerAudio(std::unique_ptr<IMixer> mixer, ILog& log);
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    ~MixerAudio() override;

    void Load(SoundBank bank) override;
    void PlayEffect(std::string_view effect, float pitch, float volume) override;
    void PlayMusicLoop(std::string_view music, float volume) override;
    void StopMusic() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return _enabled; }

    // Whether the device is open (false before the first sound, and for good
    // when it could not open).
    bool IsOpen() const { return _state == State::Open; }

private:
    enum class State { Closed, Open, Unavailable };
    struct Wanted {
        std::string Name;
        float Volume = 1.0f;
    };

    bool EnsureOpen();
    void StartMusic();

    std::unique_ptr<IMixer> _mixer;
    ILog& _log;
    SoundBank _bank;
    State _state = State::Closed;
    bool _enabled = true;
    // Per effect, the mixer's handle of each pitch step (-1: unreadable).
    std::map<std::string, std::vector<int>, std::less<>> _effects;
    std::map<std::string, int, std::less<>> _music;
    // The loop the game asked for, and whether the mixer plays it now.
    std::optional<Wanted> _wantedMusic;
    bool _musicPlaying = false;
};

}  // namespace Engine

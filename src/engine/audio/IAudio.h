#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The sounds a game can play, by name. An effect may come in several pitch
// steps, lowest first, so that a rising pitch needs no resampling at play
// time; the music is one file per loop.
struct SoundBank {
    std::map<std::string, std::vector<std::filesystem::path>, std::less<>> Effects;
    std::map<std::string, std::filesystem::path, std::less<>> Music;
};

// Sound, as the game asks for it. Effects are fire-and-forget; one music
// loop plays at a time, seamlessly, until StopMusic or another loop. A name
// the bank lacks plays nothing. Main thread only.
class IAudio {
public:
    virtual ~IAudio() = default;

    // The sounds to play from now on; the files are read when sound is
    // first needed, not here.
    virtual void Load(SoundBank bank) = 0;
    // `pitch` in [0, 1] (clamped) picks the effect's step: 0 the lowest,
    // 1 the highest. `volume` in [0, 1] (clamped).
    virtual void PlayEffect(std::string_view effect, float pitch, float volume) = 0;
    // Asking for the loop that already plays changes nothing (it does not
    // start again from its beginning); `volume` in [0, 1] (clamped).
    virtual void PlayMusicLoop(std::string_view music, float volume) = 0;
    virtual void StopMusic() = 0;
    // Off: nothing sounds and the music stops; the loop asked for last is
    // kept and starts again when sound is turned back on. On by default.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
};

}  // namespace Engine

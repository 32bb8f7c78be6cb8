#include "engine/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {

constexpr int OutputRate = 22050;
constexpr int OutputChannels = 1;
// About 46 ms at 22050 Hz: short enough that a tap and its click feel as one.
constexpr int BufferFrames = 1024;
// Effects overlap (ticks under blips under a coin); more at once is noise.
constexpr int Voices = 12;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
int Milliseconds(double seconds) {
    return static_cast<int>(std::lround(std::clamp(seconds, 0.0, 60.0) * 1000.0));
}

class SdlMixer final : public IMixer {
public:
    SdlMixer() = default;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;
    ~SdlMixer() override { Close(); }

    std::optional<std::string> Open() override {
        if (_open)
            return std::nullopt;
        // Nothing would be heard: the device is not opened at all, so tests
        // and tools that name the dummy driver run no audio thread.
        if (const char* driver = SDL_getenv("SDL_AUDIODRIVER");
            driver != nullptr && SDL_strcasecmp(driver, "dummy") == 0) {
            return std::string("SDL_AUDIODRIVER is dummy");
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return std::string("SDL audio could not start: ") + SDL_GetError();
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, OutputChannels, BufferFrames) != 0) {
            std::string reason = std::string("no audio device: ") + Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return reason;
        }
        Mix_AllocateChannels(Voices);
        _open = true;
        return std::nullopt;
    }

    void Close() override {
        if (!_open)
            return;
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (Mix_Chunk* sample : _samples) Mix_FreeChunk(sample);
        for (Mix_Music* music : _music) Mix_FreeMusic(music);
        _samples.clear();
        _music.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _open = false;
    }

    Loaded LoadSample(const std::filesystem::path& file) override {
        Mix_Chunk* sample = Mix_LoadWAV(file.string().c_str());
        if (sample == nullptr)
            return {.Handle = -1, .Error = Mix_GetError()};
        _samples.push_back(sample);
        return {.Handle = static_cast<int>(_samples.size() - 1), .Error = {}};
    }

    Loaded LoadMusic(const std::filesystem::path& file) override {
        Mix_Music* music = Mix_LoadMUS(file.string().c_str());
        if (music == nullptr)
            return {.Handle = -1, .Error = Mix_GetError()};
        _music.push_back(music);
        return {.Handle = static_cast<int>(_music.size() - 1), .Error = {}};
    }

    void PlaySample(int sample, float volume) override {
        Mix_Chunk* chunk = _samples.at(static_cast<std::size_t>(sample));
        // The voice's volume is set before it starts, so no buffer mixes at
        // the volume of the voice's last sample.
        const int voice = Mix_GroupAvailable(-1);
        if (voice < 0)
            return;
        Mix_Volume(voice, MixVolume(volume));
        Mix_PlayChannel(voice, chunk, 0);
    }

    void PlayMusic(int music, float volume, double fadeSeconds) override {
        Mix_VolumeMusic(MixVolume(volume));
        Mix_FadeInMusic(_music.at(static_cast<std::size_t>(music)), -1, Milliseconds(fadeSeconds));
    }

    void HaltMusic(double fadeSeconds) override {
        if (fadeSeconds <= 0.0 || Mix_FadeOutMusic(Milliseconds(fadeSeconds)) == 0)
            Mix_HaltMusic();
    }

private:
    bool _open = false;
    std::vector<Mix_Chunk*> _samples;
    std::vector<Mix_Music*> _music;
};

}  // namespace

std::unique_ptr<IMixer> MakeSdlMixer() {
    return std::make_unique<SdlMixer>();
}

}  // namespace Engine

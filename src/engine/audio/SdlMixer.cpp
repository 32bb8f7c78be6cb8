#include "engine/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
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

// SDL2_mixer is loaded when a device is first opened, not linked: a run
// that never sounds (headless, tests, the dummy driver) maps none of it nor
// the decoders and synthesisers it pulls in.
constexpr const char* MixerLibraryName = "libSDL2_mixer-2.0.so.0";

struct MixerLibrary {
    void* Handle = nullptr;
    int (*Init)(int) = nullptr;
    void (*Quit)() = nullptr;
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    Mix_Music* (*LoadMUS)(const char*) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    void (*FreeMusic)(Mix_Music*) = nullptr;
    int (*GroupAvailable)(int) = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*VolumeMusic)(int) = nullptr;
    int (*FadeInMusic)(Mix_Music*, int, int) = nullptr;
    int (*FadeOutMusic)(int) = nullptr;
    int (*HaltMusic)() = nullptr;
    int (*HaltChannel)(int) = nullptr;

    // The reason when the library or one of its functions is missing.
    // Once loaded it stays for the process's life: the library keeps a few
    // allocations of its own in its globals, which unloading would strand.
    std::optional<std::string> Load() {
        if (Handle != nullptr) return std::nullopt;
        Handle = SDL_LoadObject(MixerLibraryName);
        if (Handle == nullptr) return std::string("SDL2_mixer could not be loaded: ") + SDL_GetError();
        bool found = true;
        auto get = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(Handle, name));
            found = found && function != nullptr;
        };
        get(Init, "Mix_Init");
        get(Quit, "Mix_Quit");
        get(OpenAudio, "Mix_OpenAudio");
        get(CloseAudio, "Mix_CloseAudio");
        get(AllocateChannels, "Mix_AllocateChannels");
        get(LoadWAV_RW, "Mix_LoadWAV_RW");
        get(LoadMUS, "Mix_LoadMUS");
        get(FreeChunk, "Mix_FreeChunk");
        get(FreeMusic, "Mix_FreeMusic");
        get(GroupAvailable, "Mix_GroupAvailable");
        get(Volume, "Mix_Volume");
        get(PlayChannelTimed, "Mix_PlayChannelTimed");
        get(VolumeMusic, "Mix_VolumeMusic");
        get(FadeInMusic, "Mix_FadeInMusic");
        get(FadeOutMusic, "Mix_FadeOutMusic");
        get(HaltMusic, "Mix_HaltMusic");
        get(HaltChannel, "Mix_HaltChannel");
        if (found) return std::nullopt;
        Unload();
        return std::string("SDL2_mixer lacks a function the game uses");
    }
    void Unload() {
        if (Handle != nullptr) SDL_UnloadObject(Handle);
        Handle = nullptr;
    }
};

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
        if (auto missing = _mix.Load()) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return missing;
        }
        _mix.Init(MIX_INIT_OGG);
        if (_mix.OpenAudio(OutputRate, AUDIO_S16SYS, OutputChannels, BufferFrames) != 0) {
            std::string reason = std::string("no audio device: ") + SDL_GetError();
            _mix.Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return reason;
        }
        _mix.AllocateChannels(Voices);
        _open = true;
        return std::nullopt;
    }

    void Close() override {
        if (!_open)
            return;
        _mix.HaltMusic();
        _mix.HaltChannel(-1);
        for (Mix_Chunk* sample : _samples) _mix.FreeChunk(sample);
        for (Mix_Music* music : _music) _mix.FreeMusic(music);
        _samples.clear();
        _music.clear();
        _mix.CloseAudio();
        _mix.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _open = false;
    }

    Loaded LoadSample(const std::filesystem::path& file) override {
        Mix_Chunk* sample = _mix.LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
        if (sample == nullptr)
            return {.Handle = -1, .Error = SDL_GetError()};
        _samples.push_back(sample);
        return {.Handle = static_cast<int>(_samples.size() - 1), .Error = {}};
    }

    Loaded LoadMusic(const std::filesystem::path& file) override {
        Mix_Music* music = _mix.LoadMUS(file.string().c_str());
        if (music == nullptr)
            return {.Handle = -1, .Error = SDL_GetError()};
        _music.push_back(music);
        return {.Handle = static_cast<int>(_music.size() - 1), .Error = {}};
    }

    void PlaySample(int sample, float volume) override {
        Mix_Chunk* chunk = _samples.at(static_cast<std::size_t>(sample));
        // The voice's volume is set before it starts, so no buffer mixes at
        // the volume of the voice's last sample.
        const int voice = _mix.GroupAvailable(-1);
        if (voice < 0)
            return;
        _mix.Volume(voice, MixVolume(volume));
        _mix.PlayChannelTimed(voice, chunk, 0, -1);
    }

    void PlayMusic(int music, float volume, double fadeSeconds) override {
        _mix.VolumeMusic(MixVolume(volume));
        _mix.FadeInMusic(_music.at(static_cast<std::size_t>(music)), -1, Milliseconds(fadeSeconds));
    }

    void HaltMusic(double fadeSeconds) override {
        if (fadeSeconds <= 0.0 || _mix.FadeOutMusic(Milliseconds(fadeSeconds)) == 0)
            _mix.HaltMusic();
    }

private:
    MixerLibrary _mix;
    bool _open = false;
    std::vector<Mix_Chunk*> _samples;
    std::vector<Mix_Music*> _music;
};

}  // namespace

std::unique_ptr<IMixer> MakeSdlMixer() {
    return std::make_unique<SdlMixer>();
}

}  // namespace Engine

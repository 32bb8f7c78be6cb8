#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The few things MixerAudio needs from a sound mixer, so that the mixer
// library stays inside one source file and tests can stand in for it.
// Sample and music handles are small non-negative numbers the mixer hands
// out; volumes run from 0 to 1.
class IMixer {
public:
    virtual ~IMixer() = default;

    // Opens the output device; the reason when there is none.
    virtual std::optional<std::string> Open() = 0;
    virtual void Close() = 0;
    // A sample held in memory, or the reason it could not be read.
    struct Loaded {
        int Handle = -1;
        std::string Error;
    };
    virtual Loaded LoadSample(const std::filesystem::path& file) = 0;
    virtual Loaded LoadMusic(const std::filesystem::path& file) = 0;
    // On a free voice; a sample with no voice free is dropped.
    virtual void PlaySample(int sample, float volume) = 0;
    // Loops the music for ever, fading in over `fadeSeconds`.
    virtual void PlayMusic(int music, float volume, double fadeSeconds) = 0;
    virtual void HaltMusic(double fadeSeconds) = 0;
};

}  // namespace Engine

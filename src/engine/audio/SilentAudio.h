#pragma once

#include "engine/audio/IAudio.h"

namespace Engine {

// Sound for headless runs: nothing is read and nothing sounds; only the
// switch is kept, so that a setting reads back as it was set.
class SilentAudio final : public IAudio {
public:
    void Load(SoundBank) override {}
    void PlayEffect(std::string_view, float, float) override {}
    void PlayMusicLoop(std::string_view, float) override {}
    void StopMusic() override {}
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    bool IsEnabled() const override { return _enabled; }

private:
    bool _enabled = true;
};

}  // namespace Engine

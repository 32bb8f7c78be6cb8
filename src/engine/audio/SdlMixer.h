#pragma once

#include <memory>

#include "engine/audio/IMixer.h"

namespace Engine {

// The mixer of SDL2_mixer: mono 22050 Hz output, a handful of voices for
// effects and one music stream. The audio subsystem starts at Open and stops
// with the mixer; SDL_AUDIODRIVER picks the device as for any SDL program
// ("disk" mixes into SDL_DISKAUDIOFILE), except that "dummy" opens nothing:
// Open answers that there is no device.
std::unique_ptr<IMixer> MakeSdlMixer();

}  // namespace Engine

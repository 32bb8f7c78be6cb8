#pragma once

#include <filesystem>

#include "content/SoundsContent.h"
#include "engine/audio/IAudio.h"
#include "engine/core/Subscription.h"
#include "engine/input/InputRoutes.h"

namespace Heapfield {

// How loud a button's click is, of full scale.
inline constexpr float ButtonClickVolume = 0.6f;

// The files of `sounds` as paths under `contentFolder`, by the names the game
// plays them by.
Engine::SoundBank SoundBankOf(const Tidewren::SoundsContent& sounds,
                              const std::filesystem::path& contentFolder);

// Plays the click of every button that reports to `routes`, for as long as
// the subscription lives; both must outlive it.
Engine::Subscription PlayClickSounds(Engine::InputRoutes& routes, Engine::IAudio& audio);

}  // namespace Heapfield

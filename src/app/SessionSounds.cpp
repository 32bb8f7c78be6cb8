/*
 * Turns the content's sound lists into a bank of resolved file paths and ties button clicks to an
 * effect.
 */
#include "app/SessionSounds.h"

#include "engine/assets/AssetReference.h"

namespace Heapfield {

Engine::SoundBank SoundBankOf(const Tidewren::SoundsContent& sounds,
                              const std::filesystem::path& contentFolder) {
    Engine::SoundBank bank;
    for (const auto& [name, steps] : sounds.Effects) {
        // Indexing creates the entry, so an effect without steps is still in the bank, with an
        // empty list.
        auto& files = bank.Effects[name];
        for (const auto& step : steps) files.push_back(Engine::ResolveAssetPath(contentFolder, step.Path));
    }
    for (const auto& [name, file] : sounds.Music)
        bank.Music[name] = Engine::ResolveAssetPath(contentFolder, file.Path);
    return bank;
}

Engine::Subscription PlayClickSounds(Engine::InputRoutes& routes, Engine::IAudio& audio) {
    // The button's name is ignored, so they all sound alike.
    return routes.OnClick([&audio](std::string_view) {
        audio.PlayEffect(Tidewren::SoundNames::ButtonClick, 0.0f, ButtonClickVolume);
    });
}

}  // namespace Heapfield

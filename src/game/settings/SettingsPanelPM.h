#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveTrigger.h"
#include "save/SettingsStore.h"

namespace Tidewren {

// What the settings panel does. Its button is there from the level's load
// until the player reaches the ship, and opens the panel; reaching the ship
// closes it. A switch's click turns that switch of the install's settings
// over, which writes them at once (SettingsStore::Change). While the panel
// is open the level is paused (LevelPM hears IsOpen).
class SettingsPanelPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        Tools::IReadOnlyReactiveTrigger* OnButtonClicked;
        Tools::IReadOnlyReactiveTrigger* OnCloseClicked;
        Tools::IReadOnlyReactiveTrigger* OnSoundClicked;
        Tools::IReadOnlyReactiveTrigger* OnHapticsClicked;
        Engine::ReactiveProperty<bool>* ButtonShown;
        // The level's: the level pauses while it is true.
        Engine::ReactiveProperty<bool>* IsOpen;
        SettingsStore* Settings;
    };

    explicit SettingsPanelPM(Ctx ctx);

private:
    Ctx _ctx;
};

}  // namespace Tidewren

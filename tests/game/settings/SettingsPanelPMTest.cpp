/*
 * Drives the settings panel's logic by raising the triggers a view and a level would raise, then
 * reads the shown and open flags and the store's switches. The fixture joins one store and one
 * panel through pointers, with no view involved. The load signal has to come before a click can
 * open the panel, and the panel has to be open before a switch click changes the store.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/Worker.h"
#include "framework/EngineServices.h"
#include "game/settings/SettingsPanelPM.h"
#include "support/LoopFixture.h"

namespace {

// The panel's rules with the view's clicks and the level's signals in the
// test's hands, over a store without a data folder.
class SettingsPanelPMTest : public Testing::LoopFixture {
protected:
    SettingsPanelPMTest() {
        // The store is made first because the panel is handed its raw pointer.
        Store = std::make_unique<Tidewren::SettingsStore>(
            Tidewren::SettingsStore::Ctx{.Worker = &Work, .DataFolder = {}, .Services = &Services});
        Panel = std::make_unique<Tidewren::SettingsPanelPM>(
            Tidewren::SettingsPanelPM::Ctx{.OnLevelLoaded = &LevelLoaded,
                                           .OnPlayerApproachedShip = &ShipReached,
                                           .OnButtonClicked = &ButtonClicked,
                                           .OnCloseClicked = &CloseClicked,
                                           .OnSoundClicked = &SoundClicked,
                                           .OnHapticsClicked = &HapticsClicked,
                                           .ButtonShown = &ButtonShown,
                                           .IsOpen = &IsOpen,
                                           .Settings = Store.get()});
    }
    // The panel goes before the store it points to, while the triggers and properties it was given
    // still exist.
    ~SettingsPanelPMTest() override {
        Panel->Dispose();
        Store->Dispose();
    }

    Tidewren::Tools::EngineServices Services{.Log = &Log, .Scheduler = &Scheduler};
    Engine::Worker Work{Scheduler};
    Tidewren::Tools::ReactiveTrigger LevelLoaded, ShipReached, ButtonClicked, CloseClicked, SoundClicked,
        HapticsClicked;
    Engine::ReactiveProperty<bool> ButtonShown{false}, IsOpen{false};
    std::unique_ptr<Tidewren::SettingsStore> Store;
    std::unique_ptr<Tidewren::SettingsPanelPM> Panel;
};

TEST_F(SettingsPanelPMTest, TheButtonIsThereFromTheLoadToTheShipAndOpensThePanel) {
    ButtonClicked.Invoke();
    EXPECT_FALSE(IsOpen.Value()) << "no button while the level is built";
    LevelLoaded.Invoke();
    EXPECT_TRUE(ButtonShown.Value());
    ButtonClicked.Invoke();
    EXPECT_TRUE(IsOpen.Value());
    CloseClicked.Invoke();
    EXPECT_FALSE(IsOpen.Value());

    // Opened again so that the ship's arrival has an open panel to close.
    ButtonClicked.Invoke();
    ShipReached.Invoke();
    EXPECT_FALSE(IsOpen.Value()) << "the ship closes it";
    EXPECT_FALSE(ButtonShown.Value());
    ButtonClicked.Invoke();
    EXPECT_FALSE(IsOpen.Value());
}

TEST_F(SettingsPanelPMTest, EachSwitchTurnsOverOnlyItsOwnAndOnlyWhileOpen) {
    LevelLoaded.Invoke();
    SoundClicked.Invoke();
    HapticsClicked.Invoke();
    // Both clicks came while the panel was closed; had they counted, both switches would be off
    // here.
    EXPECT_EQ(Store->Current().Switches, (Tidewren::SwitchSettings{.Sound = true, .Haptics = true}));
    ButtonClicked.Invoke();
    SoundClicked.Invoke();
    EXPECT_EQ(Store->Current().Switches, (Tidewren::SwitchSettings{.Sound = false, .Haptics = true}));
    // Three clicks take haptics from on to off, on and off again, while sound has to stay off
    // throughout.
    HapticsClicked.Invoke();
    HapticsClicked.Invoke();
    HapticsClicked.Invoke();
    EXPECT_EQ(Store->Current().Switches, (Tidewren::SwitchSettings{.Sound = false, .Haptics = false}));
    SoundClicked.Invoke();
    EXPECT_EQ(Store->Current().Switches, (Tidewren::SwitchSettings{.Sound = true, .Haptics = false}));
}

}  // namespace

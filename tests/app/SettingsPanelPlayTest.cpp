/*
 * Plays the shipped game through its input and checks what the settings panel does to the level,
 * the sound, the haptics and the settings file. The panel tests start the game, tap fixed points
 * on the screen and read the outcome from the panel's view, the session and settings.json.
 * Stopping and starting again on the same folder shows what was kept. The haptics test goes round
 * the panel: it writes the file before the start and leaves the playing to the autoplayer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "app/Autoplayer.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/SceneObject.h"
#include "game/settings/SettingsPanelEntity.h"
#include "save/SettingsFile.h"
#include "support/ShippedGameFixture.h"

namespace {

namespace fs = std::filesystem;
using Kind = Engine::InputEvent::Kind;
using Heapfield::GameSession;
using Tidewren::LevelState;

// Where the shipped panel's parts are on the portrait screen.
constexpr glm::vec2 SettingsButtonAt{492.0f, 46.0f};
// Taps find their target by position alone, so these points have to follow when the panel's layout
// changes.
constexpr glm::vec2 SoundSwitchAt{380.0f, 420.0f};
constexpr glm::vec2 HapticsSwitchAt{380.0f, 530.0f};
constexpr glm::vec2 CloseAt{270.0f, 650.0f};

// The shipped game's settings button and panel, tapped as a player taps
// them, in a data folder of the test's.
class SettingsPanelPlayTest : public Testing::ShippedGameFixture {
protected:
    SettingsPanelPlayTest() : ShippedGameFixture("settings-panel") {}

    // Started and built, with the panel's template loaded.
    void StartPlaying() {
        Start();
        RunUntilBuilt();
        // The view can appear some frames after the level is built, so frames are run one at a
        // time, ten at most, until it is there.
        for (int frame = 0; frame < 10 && Panel() == nullptr; ++frame) Session->Loop().RunFrames(1);
        ASSERT_NE(Panel(), nullptr);
    }
    // Null while there is no level, no settings panel or no view yet, which lets StartPlaying poll
    // it. The tests ask again at each use, so no pointer is carried over a restart.
    const Tidewren::SettingsPanelView* Panel() const {
        return Level() && Level()->SettingsPanel() ? Level()->SettingsPanel()->View() : nullptr;
    }
    // Press and release go into separate frames, so a tap takes two. It uses pointer 0, while the
    // fingers that steer are 1 and 2.
    void Tap(glm::vec2 at) {
        Frame([at](GameSession& s) { s.Input().Push({Kind::PointerDown, 0, at, {}}); });
        Frame([at](GameSession& s) { s.Input().Push({Kind::PointerUp, 0, at, {}}); });
    }
    // Reads the disk and not the session, so it proves the write. When the file cannot be read,
    // the result is a default Settings.
    Tidewren::Settings StoredSettings() const {
        const auto text = Engine::ReadWholeFile(Folder / "settings.json");
        return text ? Tidewren::ParseSettings(*text) : Tidewren::Settings{};
    }
    // Needs a built level with a player, as no step of the chain is checked for null.
    glm::vec3 PlayerPosition() const { return Level()->PlayerTransform().Value().Get()->Position(); }
};

TEST_F(SettingsPanelPlayTest, TheButtonOpensThePanelWhichPausesTheLevelAndKeepsTheStickFromThePlayer) {
    StartPlaying();
    EXPECT_TRUE(Panel()->IsButtonShown());
    EXPECT_FALSE(Panel()->IsPanelShown());
    EXPECT_TRUE(Panel()->ShowsSoundOn() && Panel()->ShowsHapticsOn()) << "a new install has both on";

    Tap(SettingsButtonAt);
    EXPECT_TRUE(Panel()->IsPanelShown());
    EXPECT_EQ(Level()->LevelStateValue(), LevelState::LevelPaused);

    // A finger on the lower screen and the W key: neither moves the player.
    const glm::vec3 before = PlayerPosition();
    Frame([](GameSession& s) {
        s.Input().Push({Kind::PointerDown, 1, {270.0f, 780.0f}, {}});
        s.Input().Push({Kind::KeyDown, 0, {}, "W"});
    });
    // The finger is dragged 90 up, from 780 to 690, the same gesture that walks the player once
    // the panel is closed.
    Frame([](GameSession& s) { s.Input().Push({Kind::PointerMove, 1, {270.0f, 690.0f}, {}}); });
    Session->Loop().RunFrames(30);
    // This shows that input still arrives, so the player standing still below is the pause at work
    // and not a lost key.
    EXPECT_EQ(Level()->JoystickInput().Value(), glm::vec2(0.0f, 1.0f)) << "the key reaches the stick";
    EXPECT_LT(glm::distance(PlayerPosition(), before), 0.01f) << "but the paused level does not walk";
    // W is released first, so that the stick direction checked next can only come from finger 1,
    // which is still down.
    Frame([](GameSession& s) { s.Input().Push({Kind::KeyUp, 0, {}, "W"}); });
    EXPECT_EQ(Session->Routes().StickDirection(), glm::vec2(0.0f)) << "the panel took the finger";

    Tap(CloseAt);
    EXPECT_FALSE(Panel()->IsPanelShown());
    EXPECT_EQ(Level()->LevelStateValue(), LevelState::LevelInProcess);
    Frame([](GameSession& s) { s.Input().Push({Kind::PointerDown, 2, {270.0f, 780.0f}, {}}); });
    Frame([](GameSession& s) { s.Input().Push({Kind::PointerMove, 2, {270.0f, 690.0f}, {}}); });
    Session->Loop().RunFrames(30);
    EXPECT_GT(glm::distance(PlayerPosition(), before), 0.5f) << "closed, the stick walks the player again";
}

TEST_F(SettingsPanelPlayTest, ASwitchTappedIsWrittenAtOnceAndShownSoAtTheNextStart) {
    StartPlaying();
    EXPECT_TRUE(Session->SoundOn());
    Tap(SoundSwitchAt);
    EXPECT_TRUE(Session->SoundOn()) << "a closed panel's switches take no tap";
    Tap(SettingsButtonAt);

    // The same point as the tap that did nothing above; only the open panel makes the difference.
    Tap(SoundSwitchAt);
    EXPECT_FALSE(Panel()->ShowsSoundOn());
    EXPECT_FALSE(Session->SoundOn()) << "the sound player hears it";
    EXPECT_EQ(StoredSettings().Switches, (Tidewren::SwitchSettings{.Sound = false, .Haptics = true}))
        << "on the disk by the end of the frame";
    Tap(HapticsSwitchAt);
    EXPECT_FALSE(Panel()->ShowsHapticsOn());
    EXPECT_EQ(StoredSettings().Switches, (Tidewren::SwitchSettings{.Sound = false, .Haptics = false}));

    // The next start uses the same folder, so the switches have to come back from the file.
    Stop();
    StartPlaying();
    EXPECT_FALSE(Panel()->ShowsSoundOn());
    EXPECT_FALSE(Panel()->ShowsHapticsOn());
    EXPECT_FALSE(Session->SoundOn());
    Tap(SettingsButtonAt);
    Tap(SoundSwitchAt);
    Tap(HapticsSwitchAt);
    EXPECT_TRUE(Panel()->ShowsSoundOn() && Panel()->ShowsHapticsOn());
    EXPECT_EQ(StoredSettings().Switches, (Tidewren::SwitchSettings{.Sound = true, .Haptics = true}));
}

// The autoplayer's first half minute of level 1 gathers, pays and hands
// over, each with its haptic; with the switch off none reaches the device.
TEST_F(SettingsPanelPlayTest, WithHapticsOffNoHapticReachesTheDevice) {
    // The round with haptics on shows that this stretch of play does cause calls; without it, zero
    // calls in the other round would prove nothing.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "haptics on" : "haptics off");
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        Tidewren::Settings settings;
        settings.Switches.Haptics = on;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Start.
        std::ofstream(Folder / "settings.json") << Tidewren::SettingsText(settings);
        Start();
        auto player = std::make_unique<Heapfield::Autoplayer>(*Session, Log);
        Session->Loop().Hooks().PollInput = [this, &player] {
            Session->Input().Clear();
            Session->ProcessInput(glm::vec2(Width, Height));
            player->Steer();
        };
        Session->Loop().Advance(30.0);
        // The cast to a reference throws if the session's haptics are not a recorder, which fails
        // the test.
        const auto& device = dynamic_cast<const Engine::RecordingHaptics&>(Session->Haptics());
        if (on) {
            EXPECT_GT(device.TotalCalls(), 5);
        } else {
            EXPECT_EQ(device.TotalCalls(), 0);
        }
        // The hook holds a reference to the local player, so it is removed before the player is
        // destroyed.
        Session->Loop().Hooks().PollInput = nullptr;
        player.reset();
        Stop();
    }
}

}  // namespace

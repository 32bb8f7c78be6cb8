#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "support/ShippedGameFixture.h"

namespace {

namespace fs = std::filesystem;
using Kind = Engine::InputEvent::Kind;
using Heapfield::GameSession;

// The phone sends the game to the background and back, or says it is short
// of memory, while the player steers; each lifecycle call comes in a frame's
// poll, where the window makes it.
class LifecycleTest : public Testing::ShippedGameFixture {
protected:
    LifecycleTest() : ShippedGameFixture("lifecycle") {}

    fs::path SaveFile() const { return Folder / "GameSaveData.sv"; }
    glm::vec3 PlayerPosition() const { return Level()->PlayerTransform().Value().Get()->Position(); }
    glm::vec2 Stick() const { return Session->Routes().StickDirection(); }

    // A finger goes down on the lower screen and pushes the stick up, or the
    // W key goes down; either is held.
    void Steer(bool withKey) {
        if (withKey) {
            Frame([](GameSession& s) { s.Input().Push({Kind::KeyDown, 0, {}, "W"}); });
        } else {
            Frame([](GameSession& s) { s.Input().Push({Kind::PointerDown, 1, {270.0f, 780.0f}, {}}); });
            Frame([](GameSession& s) { s.Input().Push({Kind::PointerMove, 1, {270.0f, 690.0f}, {}}); });
        }
    }
};

TEST_F(LifecycleTest, TheBackgroundSavesAndTheReturnLetsGoOfTheStickWithoutAJump) {
    for (const bool withKey : {false, true}) {
        SCOPED_TRACE(withKey ? "the W key held" : "a finger on the stick");
        Start();
        RunUntilBuilt();
        Steer(withKey);
        const glm::vec3 before = PlayerPosition();
        Session->Loop().RunFrames(30);
        ASSERT_GT(Stick().y, 0.5f);

        fs::remove(SaveFile());
        Frame([](GameSession& s) { s.Loop().SetInBackground(true); });
        EXPECT_TRUE(fs::exists(SaveFile())) << "saved within the frame that heard it";
        EXPECT_TRUE(Log.Contains("Game data has been saved"));
        const Engine::FrameTime away = Session->Loop().Time();
        const glm::vec3 whereLeft = PlayerPosition();
        EXPECT_GT(glm::distance(before, whereLeft), 0.5f) << "the player walked up to here";

        // Ten minutes away; the finger lifts, or the key goes up, meanwhile,
        // and the game never hears it.
        Session->Loop().Advance(600.0);
        EXPECT_EQ(Session->Loop().Time().FrameCount, away.FrameCount) << "no frame ticks in the background";
        Frame([](GameSession& s) { s.Loop().SetInBackground(false); });
        EXPECT_EQ(Stick(), glm::vec2(0.0f)) << "the press is let go on the return";

        Session->Loop().RunFrames(1);
        EXPECT_EQ(Session->Loop().Time().Delta, 0) << "the first frame back takes no game time";
        EXPECT_EQ(Session->Loop().Time().Time, away.Time);
        Session->Loop().RunFrames(60);
        EXPECT_NEAR(Session->Loop().Time().TimeSeconds() - away.TimeSeconds(), 1.0, 1e-6) << "then a second a second";
        EXPECT_LT(glm::distance(PlayerPosition(), whereLeft), 0.05f) << "the player stands where it was left";
        EXPECT_EQ(Level()->LevelStateValue(), Tidewren::LevelState::LevelInProcess);

        Steer(false);
        Session->Loop().RunFrames(30);
        EXPECT_GT(Stick().y, 0.5f) << "play goes on: a new touch steers";
        EXPECT_GT(glm::distance(PlayerPosition(), whereLeft), 0.5f);
        Stop();
    }
}

TEST_F(LifecycleTest, LowMemorySavesAndPlayGoesOnWithoutAPause) {
    Start();
    RunUntilBuilt();
    Steer(false);
    Session->Loop().RunFrames(10);
    fs::remove(SaveFile());
    Frame([](GameSession& s) { s.Loop().ReportLowMemory(); });
    EXPECT_TRUE(fs::exists(SaveFile())) << "saved within the frame that heard it";
    EXPECT_FALSE(Session->Loop().IsPaused());
    EXPECT_EQ(Level()->LevelStateValue(), Tidewren::LevelState::LevelInProcess);
    const glm::vec3 then = PlayerPosition();
    Session->Loop().RunFrames(30);
    EXPECT_GT(Stick().y, 0.5f) << "the finger still steers";
    EXPECT_GT(glm::distance(PlayerPosition(), then), 0.5f);

    fs::remove(SaveFile());
    Frame([](GameSession& s) { s.Loop().ReportLowMemory(); });
    EXPECT_TRUE(fs::exists(SaveFile())) << "each time the system says so";
}

}  // namespace

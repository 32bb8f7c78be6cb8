/*
 * Checks which frames are kept off the screen while the game has nothing to show. The first test
 * asks a hold about a game that never appears; the second runs a real session one frame at a time,
 * asks the hold after each frame, and counts the frames held before the first level and between
 * two levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "app/PictureHold.h"
#include "engine/core/CaptureLog.h"
#include "game/GameEntity.h"
#include "game/LevelEntity.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Heapfield::GameHasPicture;
using Heapfield::PictureHold;

TEST(PictureHoldTest, AGameThatNeverShowsIsHeldOnlyForAWhileThenDrawnEveryFrame) {
    PictureHold hold;
    // Each refusal uses up one of the MaxHeldFrames; after that the answer turns to true although
    // there is still no game.
    for (int frame = 0; frame < PictureHold::MaxHeldFrames; ++frame) EXPECT_FALSE(hold.ShouldDraw(nullptr)) << frame;
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(hold.ShouldDraw(nullptr));
}

// The autoplayer plays level 1 to its end and clicks "Next": every frame
// drawn shows a level or a loading screen, and the frames held are the
// first ones and those of the change between the two levels.
TEST(PictureHoldTest, OnlyTheFramesWithoutALevelOrALoadingScreenAreHeld) {
    Engine::CaptureLog log;
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.DataDir = Testing::FreshTestFolder("picture-hold");
    options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    auto session = std::make_unique<Heapfield::GameSession>(options, Engine::AppInfo{"0.3.2"}, log);
    session->StartGame(options.ContentDir, "0.3.2");
    Heapfield::Autoplayer player(*session, log);
    session->Loop().Hooks().PollInput = [&] {
        // Last frame's input is cleared before the window size is processed and the autoplayer
        // steers, so its clicks and stick belong to this frame alone.
        session->Input().Clear();
        session->ProcessInput(glm::vec2(540.0f, 960.0f));
        player.Steer();
    };

    PictureHold hold;
    int heldAtStart = 0;
    int heldAtChange = 0;
    int heldInARow = 0;
    int longestHold = 0;
    bool firstLevelShown = false;
    bool loadingScreenSeen = false;
    const Tidewren::LevelEntity* firstLevel = nullptr;
    // A limit of 14400 frames, four minutes at 60 fps, ends the loop if the autoplayer gets stuck;
    // the checks after it then report what was missed.
    for (int frame = 0; frame < 60 * 240; ++frame) {
        session->Loop().RunFrames(1);
        const Tidewren::GameEntity* game = session->Game();
        const Tidewren::LevelEntity* level = game != nullptr ? game->CurrentLevel() : nullptr;
        const bool draw = hold.ShouldDraw(game);
        // This also fails if the hold runs out, because ShouldDraw would then say true for a game
        // without a picture.
        ASSERT_EQ(draw, GameHasPicture(game)) << "frame " << frame;
        if (level != nullptr && level->ShowsLoadingScreen() && level->IsBuilt()) loadingScreenSeen = true;
        if (draw) {
            heldInARow = 0;
            if (firstLevel == nullptr) firstLevel = level;
            firstLevelShown = true;
        } else {
            ++heldInARow;
            longestHold = std::max(longestHold, heldInARow);
            (firstLevelShown ? heldAtChange : heldAtStart) += 1;
        }
        // Waits until the second level is built, not merely present, so that the held frames of
        // the change have all been counted.
        if (firstLevel != nullptr && level != firstLevel && level != nullptr && level->IsBuilt()) break;
    }
    ASSERT_NE(firstLevel, nullptr);
    EXPECT_NE(session->Game()->CurrentLevel(), firstLevel) << "the autoplayer never reached level 2";
    EXPECT_TRUE(loadingScreenSeen) << "the loading screen should show after Next, over the ended level";
    EXPECT_GE(heldAtStart, 1);
    EXPECT_GE(heldAtChange, 1) << "the frame between the two levels should be held";
    // Strictly below the limit: each hold ended because a picture came, not because the hold gave
    // up.
    EXPECT_LT(longestHold, PictureHold::MaxHeldFrames);
}

}  // namespace

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Rotation.h"
#include "level/player/PopupFootprint.h"
#include "level/player/PopupTracks.h"

namespace {

using Tidewren::PopupFootprint;
using Tidewren::PopupTracks;
using Tidewren::ScreenBox;

// A flat picture of 540 by 960 window units, 60 to a world unit, the
// world's y up it: pop-ups 100 by 30 units rising 120 units in 0.25 s and
// showing 1.1 s, as on the game's picture.
constexpr glm::vec2 Screen{540.0f, 960.0f};
constexpr float Scale = 60.0f;
const Engine::CameraView Flat{glm::mat4(1.0f), glm::ortho(0.0f, 9.0f, 0.0f, 16.0f, -10.0f, 10.0f)};
constexpr PopupTracks::Motion Motion{.RiseSeconds = 0.25, .Lifetime = 1.1, .Rise = 2.0f, .Ease = Engine::Ease::OutQuad};
const PopupFootprint Popup({-50.0f / Scale, -15.0f / Scale, 0.0f}, {50.0f / Scale, 15.0f / Scale, 0.0f});

// The spot with its box from (200, 500) to (300, 530), moved by `offset`
// window units.
glm::vec3 Spot(glm::vec2 offset = glm::vec2(0.0f)) {
    return {(250.0f + offset.x) / Scale, (Screen.y - 515.0f - offset.y) / Scale, 0.0f};
}

struct Shown {
    glm::vec2 Offset;
    double StartedAt;
};

struct ClearCase {
    const char* Name;
    std::vector<Shown> Showing;  // in the order they started
    glm::vec2 Offset;            // of the new pop-up
    double Now;
    bool Clear;
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.Name; }

class PopupTracksClearTest : public testing::TestWithParam<ClearCase> {};

TEST_P(PopupTracksClearTest, ANewPopUpIsClearOnlyIfItNeverComesWithinTheGapOfOneShowing) {
    const ClearCase& c = GetParam();
    PopupTracks tracks(Motion);
    for (const Shown& shown : c.Showing) {
        tracks.Look(shown.StartedAt, Flat, Screen);
        tracks.Add(Popup, Spot(shown.Offset));
    }
    tracks.Look(c.Now, Flat, Screen);
    EXPECT_EQ(tracks.IsClear(Popup, Spot(c.Offset)), c.Clear);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupTracksClearTest,
    testing::Values(
        ClearCase{"NothingShowing", {}, {0.0f, 0.0f}, 1.0, true},
        ClearCase{"OnTopOfOneJustShown", {{{0.0f, 0.0f}, 1.0}}, {0.0f, 0.0f}, 1.0, false},
        ClearCase{"ARowOverOneJustShown", {{{0.0f, 0.0f}, 1.0}}, {0.0f, -35.0f}, 1.0, true},
        ClearCase{"WithinTheGapOverIt", {{{0.0f, 0.0f}, 1.0}}, {0.0f, -33.0f}, 1.0, false},
        ClearCase{"BesideIt", {{{0.0f, 0.0f}, 1.0}}, {105.0f, 0.0f}, 1.0, true},
        ClearCase{"WithinTheGapBesideIt", {{{0.0f, 0.0f}, 1.0}}, {103.0f, 0.0f}, 1.0, false},
        // One started 0.1 s before has risen 77 units: a row over where it
        // started, the new one would be caught up from below...
        ClearCase{"ARowOverOneRisingAhead", {{{0.0f, 0.0f}, 0.9}}, {0.0f, -35.0f}, 1.0, false},
        // ...over where it stands now, the new one keeps ahead.
        ClearCase{"OverWhereOneRisingStandsNow", {{{0.0f, 0.0f}, 0.9}}, {0.0f, -112.0f}, 1.0, true},
        // One that has stopped rising: where it started, the new one would
        // rise into it; far enough under that, it stops short of it.
        ClearCase{"WhereOneRisenStarted", {{{0.0f, 0.0f}, 0.6}}, {0.0f, 0.0f}, 1.0, false},
        ClearCase{"UnderWhereOneRisenStarted", {{{0.0f, -40.0f}, 0.6}}, {0.0f, 0.0f}, 1.0, true},
        ClearCase{"ClearOfOneButNotTheOther", {{{0.0f, -40.0f}, 0.6}, {{0.0f, 0.0f}, 0.7}}, {0.0f, 0.0f}, 1.0, false},
        ClearCase{"WhereOneEndedStarted", {{{0.0f, 0.0f}, 0.0}}, {0.0f, 0.0f}, 1.1, true},
        // One that ends in 0.15 s is still there when the rise reaches it.
        ClearCase{"WhereOneAboutToEndStarted", {{{0.0f, 0.0f}, 0.0}}, {0.0f, 0.0f}, 0.95, false}),
    [](const testing::TestParamInfo<ClearCase>& row) { return std::string(row.param.Name); });

TEST(PopupTracksTest, ShowsWhereEachStartedAndStandsAndForgetsThoseThatEnded) {
    PopupTracks tracks(Motion);
    tracks.Look(0.0, Flat, Screen);
    tracks.Add(Popup, Spot());
    tracks.Look(0.5, Flat, Screen);
    tracks.Add(Popup, Spot({0.0f, -200.0f}));
    tracks.Look(0.55, Flat, Screen);
    ASSERT_EQ(tracks.Showing().size(), 2u);
    EXPECT_NEAR(tracks.Showing()[0].Now.Min.y, 500.0f - 120.0f, 1e-3f) << "risen all the way";
    EXPECT_NEAR(tracks.Showing()[1].Now.Min.y, 300.0f - 120.0f * 0.36f, 1e-3f) << "a fifth of its rise in";
    tracks.Look(1.2, Flat, Screen);
    ASSERT_EQ(tracks.Showing().size(), 1u) << "the first ended at 1.1 s";
    EXPECT_NEAR(tracks.Showing()[0].Start.Min.x, 200.0f, 1e-3f);
    EXPECT_NEAR(tracks.Showing()[0].Start.Min.y, 300.0f, 1e-3f);
    EXPECT_NEAR(tracks.Showing()[0].Now.Min.y, 180.0f, 1e-3f);
    EXPECT_TRUE(tracks.IsClear(Popup, Spot()));
    tracks.Look(1.6, Flat, Screen);
    EXPECT_TRUE(tracks.Showing().empty());
}

// The game's camera framing, over a player at `player`, on the phone's
// picture.
Engine::CameraView FollowingView(const glm::vec3& player) {
    const glm::vec3 eye = player + glm::vec3(0.0f, 11.0f, -10.5f);
    return Engine::MakeCameraView(eye, Engine::LookRotation(player + glm::vec3(0.0f, 1.0f, 0.0f) - eye),
                                  Engine::CameraLens{}, Screen.x / Screen.y);
}

// Two side by side, the first showing for 3 s: apart while the camera
// stays; once it goes across (6 units a second, seen in two looks a frame
// apart) they come together on the picture before the first ends, their
// boxes widening as they leave its middle. Looks too far apart tell
// nothing of how it goes: the camera is then taken to stay where it is.
TEST(PopupTracksTest, PopUpsAreKeptApartAsTheCameraGoesOn) {
    const PopupFootprint popup({-0.8f, -0.3f, 0.0f}, {0.8f, 0.3f, 0.0f});
    const glm::vec3 first{0.0f, 1.0f, 0.0f};
    const glm::vec3 beside = first + glm::vec3(1.8f, 0.0f, 0.0f);
    // Seen from over `before` when the first starts and from over `now`,
    // `apart` seconds later.
    const auto clear = [&](const glm::vec3& before, const glm::vec3& now, double apart) {
        PopupTracks tracks({.RiseSeconds = 0.25, .Lifetime = 3.0, .Rise = 2.0f, .Ease = Engine::Ease::OutQuad});
        tracks.Look(0.0, FollowingView(before), Screen);
        tracks.Add(popup, first);
        tracks.Look(apart, FollowingView(now), Screen);
        return tracks.IsClear(popup, beside);
    };
    const glm::vec3 here(0.0f);
    EXPECT_TRUE(clear(here, here, 1.0 / 60.0)) << "staying";
    EXPECT_FALSE(clear(here, {-0.1f, 0.0f, 0.0f}, 1.0 / 60.0)) << "going across";
    const glm::vec3 there{-1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(clear(there, there, 0.6)) << "staying there";
    EXPECT_TRUE(clear(here, there, 0.6)) << "gone there, seen 0.6 s before";
}

}  // namespace

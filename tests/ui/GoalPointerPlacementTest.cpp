/*
 * Checks the placing of a goal pointer as plain geometry: a camera view, a world position and the
 * allowed screen areas go in; a position, a unit direction and an on-screen flag come out. No
 * scene or loop is involved, so each expectation can be worked out from the camera's pose. The
 * tests take one fixed camera and compare the result either with the camera's own projection of
 * the goal or with an edge of the arrow's area. Screen y grows downwards throughout, so a smaller
 * y is higher up.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/render/Camera.h"
#include "engine/scene/Rotation.h"
#include "ui/GoalPointerPlacement.h"

namespace {

using Tidewren::PlacePointer;
using Tidewren::PointerBounds;
using Tidewren::PointerPlacement;

constexpr glm::vec2 Canvas{540.0f, 960.0f};

// The follow camera's pose over a player at the origin (content's camera
// rig: 11 m up, 10.5 m behind, looking 1 m above the player), on the
// portrait canvas.
Engine::CameraView PlayersCamera() {
    // The line of sight is (0, 1, 0) - (0, 11, -10.5) = (0, -10, 10.5). The goals in the tests are
    // chosen against it, so moving the camera means working them out again.
    const glm::vec3 position(0.0f, 11.0f, -10.5f);
    const glm::quat rotation = Engine::LookRotation(glm::vec3(0.0f, 1.0f, 0.0f) - position);
    return Engine::MakeCameraView(position, rotation, Engine::CameraLens{}, Canvas.x / Canvas.y);
}

// The arrow's area lies inside the marker's: 40 units in from its left, right and top edges, 10
// from its bottom. Both hold the canvas's middle, (270, 480).
const PointerBounds Bounds{.Canvas = Canvas,
                           .Marker = {.Min = {50.0f, 210.0f}, .Max = {490.0f, 880.0f}},
                           .Arrow = {.Min = {90.0f, 250.0f}, .Max = {450.0f, 870.0f}}};

// Two rows need care with depth. The goal behind the camera has a negative depth, and dividing by
// it would mirror the goal to the top, though the arrow belongs at the bottom. The goal on the
// camera's plane has none: its offset (0, -8.6, -86 / 10.5) times the line of sight (0, -10, 10.5)
// is 86 - 86 = 0.
TEST(GoalPointerPlacementTest, AGoalInViewGetsAMarkerOneOutOfViewAnArrowOnTheEdge) {
    const Engine::CameraView camera = PlayersCamera();
    enum class Edge { None, Top, Bottom, Left, Right };
    const struct {
        const char* Name;
        glm::vec3 Goal;
        Edge At;
    } cases[] = {
        {"a step ahead", {0.0f, 2.4f, 3.0f}, Edge::None},
        {"beside the player, to the right", {2.0f, 2.4f, 0.0f}, Edge::None},
        {"behind the player, in view", {0.0f, 0.0f, -4.0f}, Edge::None},
        {"far ahead", {0.0f, 2.4f, 60.0f}, Edge::Top},
        {"in view but under the HUD", {0.0f, 2.4f, 11.0f}, Edge::Top},
        {"far to the right", {40.0f, 2.4f, 0.0f}, Edge::Right},
        {"far to the left", {-40.0f, 2.4f, 2.0f}, Edge::Left},
        {"behind the player, out of view", {0.0f, 0.0f, -8.0f}, Edge::Bottom},
        {"behind the camera", {0.0f, 2.4f, -40.0f}, Edge::Bottom},
        {"on the camera's own plane", {0.0f, 2.4f, -10.5f - 86.0f / 10.5f}, Edge::Bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const PointerPlacement placed = PlacePointer(camera, c.Goal, Bounds);
        EXPECT_EQ(placed.OnScreen, c.At == Edge::None);
        switch (c.At) {
            case Edge::None: {
                const glm::vec3 seen = camera.WorldToScreen(c.Goal, Canvas);
                EXPECT_NEAR(placed.At.x, seen.x, 0.01f);
                EXPECT_NEAR(placed.At.y, seen.y, 0.01f);
                EXPECT_EQ(placed.Direction, glm::vec2(0.0f, 1.0f)) << "a marker points down at its goal";
                break;
            }
            case Edge::Top:
                // Only the row at z = 11 comes in here, not the one at z = 60. It shows that the
                // arrow is there because of the marker's area, not because the goal has left the
                // screen.
                if (c.Goal.z < 20.0f) {
                    const glm::vec3 seen = camera.WorldToScreen(c.Goal, Canvas);
                    EXPECT_GT(seen.y, 0.0f) << "seen on the screen";
                    EXPECT_LT(seen.y, Bounds.Marker.Min.y) << "above the marker's area";
                }
                EXPECT_FLOAT_EQ(placed.At.y, Bounds.Arrow.Min.y);
                EXPECT_LT(placed.Direction.y, -0.9f);
                break;
            case Edge::Bottom:
                EXPECT_FLOAT_EQ(placed.At.y, Bounds.Arrow.Max.y);
                EXPECT_GT(placed.Direction.y, 0.9f);
                break;
            case Edge::Left:
                EXPECT_FLOAT_EQ(placed.At.x, Bounds.Arrow.Min.x);
                // Looser than the 0.9 for top and bottom: those goals have x = 0 and lie straight
                // above or below the middle, while a goal to the side may be seen higher or lower
                // than it.
                EXPECT_LT(placed.Direction.x, -0.5f);
                break;
            case Edge::Right:
                EXPECT_FLOAT_EQ(placed.At.x, Bounds.Arrow.Max.x);
                EXPECT_GT(placed.Direction.x, 0.5f);
                break;
        }
        // Also fails on NaN, which a division by a zero depth or length would give.
        EXPECT_NEAR(glm::length(placed.Direction), 1.0f, 1e-5f);
    }
}

// An arrow stands on the line from the middle of the screen to where its
// goal is seen, so it swings round as the goal goes by.
TEST(GoalPointerPlacementTest, AnArrowPointsAlongTheLineFromTheMiddleToItsGoal) {
    const Engine::CameraView camera = PlayersCamera();
    const glm::vec3 goal(30.0f, 2.4f, 40.0f);
    const PointerPlacement placed = PlacePointer(camera, goal, Bounds);
    ASSERT_FALSE(placed.OnScreen);
    const glm::vec3 seen = camera.WorldToScreen(goal, Canvas);
    const glm::vec2 towards = glm::normalize(glm::vec2(seen) - Canvas * 0.5f);
    EXPECT_NEAR(placed.Direction.x, towards.x, 1e-4f);
    EXPECT_NEAR(placed.Direction.y, towards.y, 1e-4f);
    const glm::vec2 fromMiddle = placed.At - Canvas * 0.5f;
    // The cross product with a unit vector is the distance from the line, so the arrow may stand
    // 0.01 canvas units off it.
    EXPECT_NEAR(fromMiddle.x * towards.y - fromMiddle.y * towards.x, 0.0f, 0.01f) << "on that line";
    const bool onAnEdge = placed.At.x == Bounds.Arrow.Min.x || placed.At.x == Bounds.Arrow.Max.x ||
                          placed.At.y == Bounds.Arrow.Min.y || placed.At.y == Bounds.Arrow.Max.y;
    EXPECT_TRUE(onAnEdge) << placed.At.x << ", " << placed.At.y;
}

// Angles run clockwise from up: right is a quarter turn, left is minus a quarter. Straight down, a
// marker's direction, is expected as plus pi, not minus pi.
TEST(GoalPointerPlacementTest, TheAngleTurnsAnArrowDrawnPointingUp) {
    const struct {
        glm::vec2 Direction;
        float Angle;
    } cases[] = {
        {{0.0f, -1.0f}, 0.0f},
        {{1.0f, 0.0f}, std::numbers::pi_v<float> / 2.0f},
        {{0.0f, 1.0f}, std::numbers::pi_v<float>},
        {{-1.0f, 0.0f}, -std::numbers::pi_v<float> / 2.0f},
    };
    for (const auto& c : cases) {
        PointerPlacement placed;
        placed.Direction = c.Direction;
        EXPECT_NEAR(placed.Angle(), c.Angle, 1e-6f) << c.Direction.x << ", " << c.Direction.y;
    }
}

// A canvas too small for the areas (a window shrunk to almost nothing)
// still puts the arrow somewhere on it.
TEST(GoalPointerPlacementTest, AnAreaThatMissesTheMiddleIsGrownToHoldIt) {
    // Both areas are inside out, with Min beyond Max, and neither holds the middle. The one
    // position expected of the arrow is that middle, (50, 50).
    const PointerBounds tiny{.Canvas = {100.0f, 100.0f},
                             .Marker = {.Min = {60.0f, 60.0f}, .Max = {40.0f, 40.0f}},
                             .Arrow = {.Min = {70.0f, 80.0f}, .Max = {30.0f, 20.0f}}};
    const PointerPlacement placed = PlacePointer(PlayersCamera(), {0.0f, 2.4f, 3.0f}, tiny);
    EXPECT_FALSE(placed.OnScreen);
    EXPECT_EQ(placed.At, glm::vec2(50.0f, 50.0f));
}

}  // namespace

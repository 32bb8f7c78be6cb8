/*
 * Moves a character controller of radius 0.5 through small scenes and checks where it comes to
 * rest: against walls, in corners, at gaps, at thin obstacles and inside solids. Each test places
 * colliders, calls Move once or for many frames, and reads the body's position and the returned
 * Blocked and Moved. Limits are worked out from the near face of an obstacle less the radius. The
 * last test also steps physics, to see the contacts that follow from a move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Rotation.h"

namespace {

using Testing::Lines;

constexpr float kRadius = 0.5f;
constexpr float kSpeed = 8.0f;          // the player's speed, metres per second
constexpr float kLongestFrame = 0.25f;  // the loop's clamp on one frame
// The body may rest up to a millimetre short of a surface.
constexpr float kTolerance = 1e-3f;

class CharacterControllerTest : public Testing::PhysicsFixture {
protected:
    CharacterControllerTest() {
        Body.AddComponent<Testing::ContactRecorder>(Trace);
    }

    // The size is given as full edge lengths, so a wall 1 deep centred at z = 2.5 has its near
    // face at z = 2. The yaw is in degrees about the vertical axis.
    Engine::SceneObject& Wall(const std::string& name, glm::vec3 centre, glm::vec3 size, float yaw = 0) {
        Engine::SceneObject& wall = Make(name, centre, Box(size, false));
        wall.SetRotation(Engine::EulerDegreesToRotation({0, yaw, 0}));
        return wall;
    }

    // Walks at the player's speed towards `direction` for `frames` frames of 1/60 s.
    void Walk(glm::vec3 direction, int frames) {
        // Only the heading of the direction counts, and it must not be zero because it is
        // normalised. A step is 8 / 60, about 0.133 m.
        const glm::vec3 step = glm::normalize(direction) * kSpeed / 60.0f;
        for (int i = 0; i < frames; ++i) Controller.Move(step);
    }

    // Declared before Controller because members are initialised in this order and the controller
    // is added to the body.
    Engine::SceneObject& Body = World.CreateObject("Player");
    Engine::CharacterController& Controller = Body.AddComponent<Engine::CharacterController>(Physics, kRadius, 2.0f);
};

TEST_F(CharacterControllerTest, MovesFreelyInTheOpen) {
    const Engine::CharacterMove move = Controller.Move({1.5f, 0.25f, -2.0f});
    EXPECT_FALSE(move.Blocked);
    EXPECT_NEAR(glm::distance(Body.Position(), glm::vec3(1.5f, 0.25f, -2.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(move.Moved, glm::vec3(1.5f, 0.25f, -2.0f)), 0.0f, 1e-5f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Wall("Wall", {0, 0, 2.5f}, {20, 1, 1});  // its face at z = 2
    // Of the 3 m towards the wall only 1.5 m fit before the body touches it; the 1 m along the
    // wall must survive the hit.
    const Engine::CharacterMove move = Controller.Move({1, 0, 3});
    EXPECT_TRUE(move.Blocked);
    EXPECT_NEAR(Body.Position().x, 1.0f, kTolerance) << "keeps all of the motion along the wall";
    EXPECT_NEAR(Body.Position().z, 2.0f - kRadius, kTolerance);
    // The tolerance above allows either side of the limit, while this rules out sinking into the
    // wall.
    EXPECT_LE(Body.Position().z, 2.0f - kRadius);
}

TEST_F(CharacterControllerTest, SlidesAlongATurnedWall) {
    Wall("Wall", {0, 0, 3}, {20, 1, 1}, 45);
    Walk({0, 0, 1}, 60);
    const glm::vec3 p = Body.Position();
    // The wall runs along (1, 0, -1) through (0, 0, 3); its face towards the
    // start looks along (-1, 0, -1). The body rests against it, a radius off.
    const glm::vec3 normal = glm::normalize(glm::vec3(-1, 0, -1));
    // Measured from the wall's middle plane, so the expected distance is half the thickness plus
    // the radius, 0.5 + 0.5 = 1.
    const float distanceToCentreLine = glm::dot(p - glm::vec3(0, 0, 3), normal);
    EXPECT_NEAR(distanceToCentreLine, 0.5f + kRadius, 2 * kTolerance);
    EXPECT_GT(std::abs(p.x), 1.0f) << "slid sideways";
}

TEST_F(CharacterControllerTest, StopsInACorner) {
    Wall("North", {0, 0, 3.5f}, {10, 1, 1});  // face at z = 3
    Wall("East", {3.5f, 0, 0}, {1, 1, 10});   // face at x = 3
    // Each call asks for 2 m on both axes. The first ends at (2, 2), the second meets the walls at
    // 2.5, and the third pushes into the corner with no room left.
    for (int frame = 0; frame < 3; ++frame) Controller.Move(glm::vec3(1, 0, 1) * kSpeed * kLongestFrame);
    EXPECT_NEAR(Body.Position().x, 3.0f - kRadius, kTolerance);
    EXPECT_NEAR(Body.Position().z, 3.0f - kRadius, kTolerance);
    const Engine::CharacterMove stuck = Controller.Move({0.5f, 0, 0.5f});
    // Sliding off one wall leads straight into the other, so nothing of the motion may remain.
    EXPECT_TRUE(stuck.Blocked);
    EXPECT_NEAR(glm::length(stuck.Moved), 0.0f, kTolerance);
}

TEST_F(CharacterControllerTest, StopsInAnAcuteCorner) {
    Wall("Left", {-1, 0, 3}, {0.2f, 1, 8}, 20);
    Wall("Right", {1, 0, 3}, {0.2f, 1, 8}, -20);
    // The walls lean towards each other and their middle planes cross near z = 5.75, so a body
    // that got through would end beyond 6.
    Walk({0, 0, 1}, 120);
    const glm::vec3 resting = Body.Position();
    // Pushing on for ten more frames shows that the body does not creep or jitter between the two
    // walls.
    Walk({0, 0, 1}, 10);
    EXPECT_NEAR(glm::distance(Body.Position(), resting), 0.0f, kTolerance);
    EXPECT_LT(resting.z, 6.0f);
}

TEST_F(CharacterControllerTest, PassesOnlyGapsWiderThanItself) {
    struct Case {
        float Gap;
        float Aim;  // sideways component of the walk
        bool Passes;
    };
    // The body is 1 m wide, so 0.99 must stop it and 1.02 must let it through.
    const Case cases[] = {
        {0.90f, 0.0f, false}, {0.99f, 0.0f, false}, {0.90f, 0.3f, false}, {0.90f, -0.3f, false},
        {1.02f, 0.0f, true},  {1.50f, 0.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.Gap << " aim " << c.Aim);
        Body.SetPosition({0, 0, 0});
        // Two posts 1 m deep whose inner faces stand `Gap` apart, 3 m ahead.
        Engine::SceneObject& left = Wall("Left", {-(c.Gap / 2 + 2), 0, 3.5f}, {4, 1, 1});
        // Half of the 4 m width is added to half the gap, which puts the inner face exactly at Gap
        // / 2.
        Engine::SceneObject& right = Wall("Right", {c.Gap / 2 + 2, 0, 3.5f}, {4, 1, 1});
        float furthest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            // Steers back to the middle by half the sideways offset, with Aim shifting the target.
            // An aim of 0.2 heads for x = 0.4, more than the 0.25 of play in a 1.5 m gap, so that
            // body slides along a post on its way through.
            const glm::vec3 towardsGap(-Body.Position().x * 0.5f + c.Aim, 0, 1);
            Controller.Move(glm::normalize(towardsGap) * kSpeed / 60.0f);
            // Keeps the maximum, so a body that entered the gap and was pushed out again is still
            // noticed.
            furthest = std::max(furthest, Body.Position().z);
        }
        if (c.Passes) {
            EXPECT_GT(furthest, 5.0f);
        } else {
            EXPECT_LT(furthest, 3.0f) << "it must never get into the gap";
        }
        // Posts left standing would narrow the gap of the next case.
        World.Destroy(left);
        World.Destroy(right);
    }
}

TEST_F(CharacterControllerTest, DoesNotTunnelThroughThinThingsInTheLongestFrame) {
    struct Case {
        const char* What;
        Engine::ColliderDesc Shape;
        glm::vec3 At;
        float Limit;  // the furthest the body may get along z
    };
    // The limit is the near face less the radius: the thin wall's face is at 1.2 - 0.025 = 1.175.
    // After a 2 m move the body would be clear of every obstacle here, so testing only the end
    // position would miss them.
    const Case cases[] = {
        {"a thin wall", Box({6, 1, 0.05f}, false), {0, 0, 1.2f}, 1.175f - kRadius},
        {"a thin post", Sphere(0.05f, false), {0, 0, 1.0f}, 0.95f - kRadius},
        {"a wall right ahead", Box({6, 1, 0.02f}, false), {0, 0, 0.6f}, 0.59f - kRadius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Body.SetPosition({0, 0, 0});
        Engine::SceneObject& obstacle = Make("Obstacle", c.At, c.Shape);
        const Engine::CharacterMove move = Controller.Move({0, 0, kSpeed * kLongestFrame});  // 2 m at once
        EXPECT_TRUE(move.Blocked);
        EXPECT_LE(Body.Position().z, c.Limit + 1e-4f);
        // The lower bound catches a body that stops too early, such as one that refuses the whole
        // move on a hit.
        EXPECT_GT(Body.Position().z, c.Limit - 0.01f);
        World.Destroy(obstacle);
    }
}

TEST_F(CharacterControllerTest, WalksThroughTriggersAndItsOwnColliders) {
    // These spheres enclose the controller's own, so it would be blocked at the start if colliders
    // on its object or its children counted.
    Body.AddComponent<Engine::Collider>(Physics, Sphere(1.0f, false));
    Engine::SceneObject& child = World.CreateObject("Shield", &Body);
    child.AddComponent<Engine::Collider>(Physics, Sphere(1.5f, false));
    Make("Zone", {0, 0, 2}, Box({4, 1, 1}, true));
    const Engine::CharacterMove move = Controller.Move({0, 0, 4});
    EXPECT_FALSE(move.Blocked);
    EXPECT_NEAR(Body.Position().z, 4.0f, 1e-5f);
}

TEST_F(CharacterControllerTest, ASolidTurnedOffLetsItThrough) {
    Engine::SceneObject& gate = Wall("Gate", {0, 0, 2}, {4, 1, 0.5f});
    Controller.Move({0, 0, 4});
    // The gate's near face is at 1.75, so the body waits near z = 1.25 and a free 4 m move from
    // there passes 4.
    EXPECT_LT(Body.Position().z, 2.0f);
    gate.GetComponent<Engine::Collider>()->SetEnabled(false);
    Controller.Move({0, 0, 4});
    EXPECT_GT(Body.Position().z, 4.0f);
}

TEST_F(CharacterControllerTest, CaughtInsideASolidItCanLeaveButNotGoDeeper) {
    Engine::SceneObject& rock = Make("Rock", {0.3f, 0, 0}, Sphere(1.0f, false));  // appears on top of it
    // The rock's centre lies 0.3 m away while the radii add up to 1.5, so the two already overlap.
    // Moving towards the centre is refused, and moving away goes the full distance.
    const Engine::CharacterMove deeper = Controller.Move({0.2f, 0, 0});
    EXPECT_TRUE(deeper.Blocked);
    EXPECT_NEAR(Body.Position().x, 0.0f, 1e-5f);
    Controller.Move({-3, 0, 0});
    EXPECT_NEAR(Body.Position().x, -3.0f, 1e-5f);
    (void)rock;
}

TEST_F(CharacterControllerTest, DoesNothingWhileNotLive) {
    Wall("Far", {0, 0, 50}, {1, 1, 1});
    // Either a disabled component or an inactive object stops movement. Blocked stays false in the
    // first case, so it does not tell a caller that the move was ignored.
    Controller.SetEnabled(false);
    EXPECT_FALSE(Controller.Move({1, 0, 0}).Blocked);
    EXPECT_EQ(Body.Position(), glm::vec3(0.0f));
    Controller.SetEnabled(true);
    Body.SetActive(false);
    Controller.Move({1, 0, 0});
    EXPECT_EQ(Body.Position(), glm::vec3(0.0f));
}

TEST_F(CharacterControllerTest, MovesInTheWorldWhateverItsParent) {
    Engine::SceneObject& level = World.CreateObject("Level");
    level.SetLocalPosition({10, 0, 0});
    level.SetLocalRotation(Engine::EulerDegreesToRotation({0, 90, 0}));
    Body.SetParent(&level, true);
    Wall("Wall", {12.5f, 0, 0}, {1, 1, 10});  // face at world x = 12
    Body.SetPosition({10, 0, 0});
    // The motion is given in world axes. Read in the parent's axes, which are turned by 90
    // degrees, it would run along z and miss the wall.
    Controller.Move({5, 0, 0});
    EXPECT_NEAR(Body.Position().x, 12.0f - kRadius, kTolerance);
    EXPECT_NEAR(Body.Position().z, 0.0f, kTolerance);
}

TEST_F(CharacterControllerTest, TriggersSeeWhereItMoved) {
    Make("Zone", {0, 0, 5}, Box({2, 1, 2}, true));
    EXPECT_EQ(StepTrace(), Lines{});
    Controller.Move({0, 0, 5});
    // The zone spans z from 4 to 6, and the moves end at 5 and then at 10. The contacts show up in
    // the physics step after each move, one line for either side, and each trace holds only that
    // step's lines.
    EXPECT_EQ(StepTrace(), (Lines{"Player enter Zone", "Zone enter Player"}));
    Controller.Move({0, 0, 5});
    EXPECT_EQ(StepTrace(), (Lines{"Player exit Zone", "Zone exit Player"}));
}

}  // namespace

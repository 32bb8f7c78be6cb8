/*
 * Drives the trail of animals behind a walking or standing player and checks where each animal
 * stands and faces. Fixed steps move the player and lead the animals along its path; Loop.Advance
 * passes the time in which a standing file steps back for a newcomer. Raising a resource count
 * adds an animal at index 0, so an animal that was at i is read at i + 1 afterwards. Expected
 * places are therefore taken from positions stored before the count changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "level/trail/TrailFixture.h"

namespace {

using Tidewren::ResourceType;

// Used for distances and for direction cosines alike; a cosine within 1e-4 of 1 lets a direction
// be about 0.8 degrees off.
constexpr float Near = 1e-4f;

// Compares by the length of the difference, so the tolerance is a radius round the expected point
// and not a margin per axis.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, Near)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

class TrailMoverTest : public Testing::TrailFixture {
protected:
    // Three cows strung out behind a player that walked 15 m up +z and then
    // stood for two steps.
    void StandAfterAWalk() {
        // The cows are set before the trail starts, so they belong to the file from the outset and
        // none arrives as a newcomer. The two steps at the end let the trail notice the stop
        // before a test adds an animal.
        Resources.Set(ResourceType::Cow, 3);
        StartTrail();
        Movement.SetValue({0.0f, 1.0f});
        RunFixedSteps(150);
        Movement.SetValue({0.0f, 0.0f});
        RunFixedSteps(2);
    }
};

TEST_F(TrailMoverTest, WalkingStringsTheAnimalsOutOneGapApartFacingTheWay) {
    struct Case {
        std::int32_t Gap;
        float Spacing;
    };
    // The player walks PlayerStep a step, so a gap of g points is g × 0.1 m.
    const Case cases[] = {{10, 1.0f}, {4, 0.4f}, {0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.Gap);
        // The cases share one player and one set of resources, so each starts by putting the
        // player back at the origin, and the end of the loop body takes the trail and the animals
        // away again.
        Player->SetPosition(glm::vec3(0.0f));
        Config.TrailGap = c.Gap;
        Resources.Set(ResourceType::Cow, 3);
        Resources.Set(ResourceType::Fox, 2);
        StartTrail();
        Movement.SetValue({0.0f, 1.0f});
        RunFixedSteps(1);
        for (const glm::vec3& position : Positions()) EXPECT_EQ(position, glm::vec3(0.0f)) << "no path yet";
        // A gap of 10 puts the fifth animal 50 points behind the newest one, so 150 more steps
        // give a path long enough for all five and leave many steps to close in on their points.
        // Each animal then lags its own point by the same amount, which cancels out in the
        // differences below.
        RunFixedSteps(150);
        const std::vector<glm::vec3> positions = Positions();
        ASSERT_EQ(positions.size(), 5u);
        EXPECT_LT(positions[0].z, Player->Position().z) << "behind the player";
        // The bound is written i + 1 < size because size() - 1 would wrap round on an empty list.
        for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
            EXPECT_NEAR(positions[i].z - positions[i + 1].z, c.Spacing, 1e-3f)
                << "between " << i << " and " << i + 1;
        }
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_FLOAT_EQ(positions[i].x, 0.0f);
            EXPECT_NEAR(Animal(i).Forward().z, 1.0f, Near) << "animal " << i << " faces the way";
        }
        Movement.SetValue({0.0f, 0.0f});
        // The old trail is disposed of before its resources are removed and before the next case
        // calls StartTrail, so no two trails answer the same changes.
        Trail->Dispose();
        Trail.reset();
        Resources.Remove(ResourceType::Cow);
        Resources.Remove(ResourceType::Fox);
    }
}

TEST_F(TrailMoverTest, WhileThePathIsShortTheFirstAnimalHeadsForItsOldestPoint) {
    Config.TrailGap = 10;
    Resources.Set(ResourceType::Cow, 1);
    StartTrail();
    Movement.SetValue({0.0f, 1.0f});
    RunFixedSteps(1);
    const glm::vec3 first = Player->Position();  // the first point of the path
    ASSERT_EQ(first, glm::vec3(0.0f, 0.0f, PlayerStep));
    // The first step leaves the animal at the origin with the first point 0.1 m ahead. Each later
    // step covers 0.4 of what remains, so the distance goes 0.1, 0.06, 0.036 and is about 0.0004
    // after step 12, never reaching zero.
    float distance = glm::length(first - Animal(0).Position());
    // The eleventh-newest point is the oldest until the path holds eleven:
    // that is through step 12, where the placing sees eleven points.
    for (int step = 2; step <= 12; ++step) {
        RunFixedSteps(1);
        const float now = glm::length(first - Animal(0).Position());
        EXPECT_NEAR(now, distance * 0.6f, 1e-6f)
            << "step " << step << ": 20/s × 0.02 s of the way to the oldest point";
        EXPECT_LT(Animal(0).Position().z, first.z);
        distance = now;
    }
    // At step 13 the placing sees twelve points and the eleventh-newest is the second one, at 0.2
    // m. The animal goes from about 0.0996 to about 0.14, past the first point at 0.1.
    RunFixedSteps(1);
    EXPECT_GT(Animal(0).Position().z, first.z) << "then it follows the path's later points";
}

TEST_F(TrailMoverTest, ACowReceivedWhileStandingTakesTheFrontPlaceAndTheFileStepsBack) {
    StandAfterAWalk();
    const std::vector<glm::vec3> before = Positions();
    // Taken before the arrival, while the last cow is still index 2. It has no animal behind it
    // whose place it could take, so its target is one unit against its own facing.
    const glm::vec3 lastForward = Animal(2).Forward();
    Resources.Set(ResourceType::Cow, 4);
    ASSERT_EQ(Animals().size(), 4u);
    ExpectNear(Animal(0).Position(), before[0], "the newcomer stands where the front cow stood");
    EXPECT_NEAR(glm::dot(Animal(0).Forward(), glm::normalize(Player->Position() - before[0])), 1.0f, Near)
        << "facing the player";

    // The step back lasts 0.4 s, so 0.2 s is its middle and a linear move stands exactly between
    // the two places.
    Loop.Advance(0.2);
    ExpectNear(Animal(1).Position(), (before[0] + before[1]) * 0.5f, "halfway, linearly");
    ExpectNear(Animal(2).Position(), (before[1] + before[2]) * 0.5f, "halfway, linearly");
    ExpectNear(Animal(3).Position(), before[2] - lastForward * 0.5f, "half a unit back");
    Loop.Advance(0.2);
    ExpectNear(Animal(0).Position(), before[0], "the front stays");
    ExpectNear(Animal(1).Position(), before[1], "one place back in 0.4 s");
    ExpectNear(Animal(2).Position(), before[2], "one place back in 0.4 s");
    ExpectNear(Animal(3).Position(), before[2] - lastForward, "the last a unit behind itself");
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(Tweens.IsTweening(Animal(i))) << i;
}

TEST_F(TrailMoverTest, ASecondArrivalFinishesTheFirstStepBackAtOnce) {
    StandAfterAWalk();
    const std::vector<glm::vec3> before = Positions();
    const glm::vec3 lastForward = Animal(2).Forward();
    Resources.Set(ResourceType::Cow, 4);
    // A quarter of the 0.4 s step has passed, so the animals are still between places when the
    // next cow arrives.
    Loop.Advance(0.1);
    Resources.Set(ResourceType::Cow, 5);
    // Two arrivals shift the indexes by two: the old front cow is now index 2 and the old last one
    // index 4. They are checked before any more time passes, so the places they hold can only come
    // from finishing the first step at once.
    ExpectNear(Animal(0).Position(), before[0], "the newest at the front place");
    ExpectNear(Animal(2).Position(), before[1], "the first step is over");
    ExpectNear(Animal(4).Position(), before[2] - lastForward, "the first step is over");
    // Longer than the 0.4 s a step takes, so the second step is complete. Had it started from the
    // unfinished places, the last cow would not end exactly two units behind its old place.
    Loop.Advance(0.5);
    ExpectNear(Animal(1).Position(), before[1], "second step");
    ExpectNear(Animal(2).Position(), before[2], "second step");
    ExpectNear(Animal(3).Position(), before[2] - lastForward, "second step");
    ExpectNear(Animal(4).Position(), before[2] - lastForward * 2.0f,
               "second step: the last another unit back");
}

TEST_F(TrailMoverTest, WalkingOnStopsTheStepBackWhereItStands) {
    StandAfterAWalk();
    Resources.Set(ResourceType::Cow, 4);
    Loop.Advance(0.1);
    // Makes sure that a step back is under way; otherwise the checks after the walk would pass
    // with nothing to stop.
    ASSERT_TRUE(Tweens.IsTweening(Animal(3)));
    Movement.SetValue({1.0f, 0.0f});
    RunFixedSteps(1);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Tweens.IsTweening(Animal(i))) << "the walk leads animal " << i;
    }
}

TEST_F(TrailMoverTest, AStandingPlayerFreezesTheFileOnTheStepItStops) {
    Resources.Set(ResourceType::Cow, 4);
    StartTrail();
    // A direction of length 1 (0.36 + 0.64) that is on neither axis, so both ground coordinates
    // change on every walking step.
    Movement.SetValue({0.6f, 0.8f});
    RunFixedSteps(60);  // the path is longer than the file: every animal has a point of its own
    EXPECT_TRUE(Trail->TrailIsMoving().Value());
    Movement.SetValue({0.0f, 0.0f});
    // Stored after the input is released but before the next fixed step. Comparing with it shows
    // that the very step that sees the stop already moves no animal.
    const std::vector<glm::vec3> stopped = Positions();
    RunFixedSteps(1);
    EXPECT_FALSE(Trail->TrailIsMoving().Value()) << "on the same step";
    EXPECT_EQ(Positions(), stopped) << "every animal stops on that step";
    RunFixedSteps(25);
    EXPECT_EQ(Positions(), stopped);

    Movement.SetValue({0.6f, 0.8f});
    RunFixedSteps(1);
    EXPECT_TRUE(Trail->TrailIsMoving().Value());
    const std::vector<glm::vec3> walking = Positions();
    for (std::size_t i = 0; i < walking.size(); ++i) {
        EXPECT_NE(walking[i], stopped[i]) << "animal " << i << " walks on";
    }
}

TEST_F(TrailMoverTest, AnAnimalJoiningOnTheWalkTakesTheFrontPlaceAndNothingStepsBack) {
    Resources.Set(ResourceType::Cow, 2);
    StartTrail();
    Movement.SetValue({1.0f, 0.0f});
    RunFixedSteps(100);
    const std::vector<glm::vec3> before = Positions();
    Resources.Set(ResourceType::Cow, 3);
    // No step runs between storing the positions and these checks, so exact equality holds. The
    // newcomer and the former front animal share one place for now; the walk then draws them
    // apart.
    EXPECT_EQ(Animal(0).Position(), before[0]);
    EXPECT_EQ(Animal(1).Position(), before[0]);
    EXPECT_EQ(Animal(2).Position(), before[1]);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(Tweens.IsTweening(Animal(i)));
    EXPECT_NEAR(Animal(0).Forward().x, 1.0f, Near) << "facing the player";
}

TEST_F(TrailMoverTest, TheOnlyAnimalJoinsOneUnitBehindThePlayer) {
    // With no other animal in the file there is no front place to take over, so the place comes
    // from the player's position and facing, whether the player walks or stands.
    for (const bool standing : {false, true}) {
        SCOPED_TRACE(standing ? "standing" : "walking");
        Player->SetPosition(glm::vec3(0.0f));
        StartTrail();
        Movement.SetValue({0.0f, -1.0f});
        RunFixedSteps(20);
        if (standing) Movement.SetValue({0.0f, 0.0f});
        Resources.Set(ResourceType::Cow, 1);
        ExpectNear(Animal(0).Position(), Player->Position() - Player->Forward(), "one unit behind");
        EXPECT_NEAR(Animal(0).Forward().z, -1.0f, Near) << "facing the player";
        EXPECT_FALSE(Tweens.IsTweening(Animal(0)));
        Movement.SetValue({0.0f, 0.0f});
        Trail->Dispose();
        Trail.reset();
        Resources.Remove(ResourceType::Cow);
    }
}

TEST_F(TrailMoverTest, WithoutAPlayerTheAnimalsStandAtTheOriginAndNeverMove) {
    // The empty handle is set before the trail starts, so the trail never has a player to follow,
    // while the movement input still works on its own.
    PlayerTransform.SetValue(Engine::ObjectHandle());
    Resources.Set(ResourceType::Cow, 2);
    StartTrail();
    Movement.SetValue({1.0f, 0.0f});
    RunFixedSteps(30);
    EXPECT_TRUE(Trail->TrailIsMoving().Value()) << "the movement still says so";
    // One cow joins while the input says walking and the next while it says standing, so both ways
    // of joining run without a player. Neither may place an animal relative to one or start a step
    // back.
    Resources.Set(ResourceType::Cow, 3);
    Movement.SetValue({0.0f, 0.0f});
    Resources.Set(ResourceType::Cow, 4);
    Movement.SetValue({0.0f, 1.0f});
    RunFixedSteps(30);
    ASSERT_EQ(Animals().size(), 4u);
    for (const glm::vec3& position : Positions()) EXPECT_EQ(position, glm::vec3(0.0f));
}

}  // namespace

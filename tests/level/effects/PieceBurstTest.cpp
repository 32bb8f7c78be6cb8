/*
 * Tests a burst of small coloured pieces that is built once, hidden, under a parent object and can
 * be thrown again and again. A throw shows the root and hands the flight to the tweens; running
 * the loop moves and fades the pieces, and at the end the root is hidden but kept. The tests
 * compare places relative to that root, and count objects, tweens and memory allocations to show
 * that a throw makes nothing new and leaves nothing running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/render/Opacity.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/SceneObject.h"
#include "level/LevelPartFixture.h"
#include "level/effects/PieceBurst.h"
#include "support/AllocationCounter.h"

namespace {

class PieceBurstTest : public Testing::LevelPartFixture {
protected:
    static constexpr std::array<Engine::Rgb, 2> Colors{{{255, 0, 0}, {0, 0, 255}}};
    const Tidewren::PieceBurstSettings Settings{
        .Pieces = 12, .Height = 4.0f, .Reach = 3.0f, .Seconds = 1.0, .PieceSize = 0.3f, .Colors = Colors};

    // The world comes from a base class and is therefore built before this member's initialiser
    // uses it.
    Engine::SceneObject& Parent = World.CreateObject("Zone");

    // The pieces' places half way through a throw.
    std::vector<glm::vec3> HalfWay(Tidewren::PieceBurst& burst) {
        // Stops at 0.5 of the 1.0 s flight and leaves the burst running, so calling this twice in
        // a row throws the second time in mid-flight.
        burst.Throw(Tweens);
        Loop.Advance(0.5 * Settings.Seconds);
        std::vector<glm::vec3> at;
        for (std::size_t i = 0; i < burst.Root()->ChildCount(); ++i) at.push_back(burst.Root()->Child(i).LocalPosition());
        return at;
    }
};

TEST_F(PieceBurstTest, PiecesMadeHiddenFlyUpAroundTheirStartFadeOutAndHideWhenTheBurstEnds) {
    Parent.SetPosition({5.0f, 0.0f, 5.0f});
    Tidewren::PieceBurst burst(Parent, {0.0f, 0.5f, 0.0f}, Settings);
    const Engine::ObjectHandle root = burst.Root();
    ASSERT_TRUE(root.IsAlive());
    EXPECT_EQ(root->Parent(), &Parent);
    EXPECT_FALSE(root->IsActiveInHierarchy()) << "hidden until thrown";
    ASSERT_EQ(root->ChildCount(), 12u);
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        const Engine::SceneObject& piece = root->Child(i);
        ASSERT_NE(piece.GetComponent<Engine::PrimitiveMesh>(), nullptr);
        // Colours alternate with the index: of the twelve pieces the even ones are red and the odd
        // ones blue.
        EXPECT_EQ(piece.GetComponent<Engine::PrimitiveMesh>()->Desc().Color, Colors[i % Colors.size()]);
        ASSERT_NE(piece.GetComponent<Engine::Opacity>(), nullptr);
    }
    const std::size_t live = World.LiveObjectCount();
    // A copy of the generator from before the throw. If the throw drew a number from the game's
    // generator, the next numbers of the two would differ.
    Engine::Random untouched = Rng;
    burst.Throw(Tweens);
    EXPECT_TRUE(root->IsActiveInHierarchy());
    EXPECT_EQ(World.LiveObjectCount(), live) << "a throw makes no object";
    EXPECT_EQ(untouched.NextUInt64(), Rng.NextUInt64()) << "the game's random numbers are left alone";

    float highest = 0.0f;
    float farthest = 0.0f;
    // One frame runs before the counting starts, so what the first frame of a throw may allocate
    // isn't charged to the flight.
    Loop.RunFrames(1);
    {
        Testing::AllocationCounter counter;
        Loop.Advance(0.5 * Settings.Seconds);
        EXPECT_EQ(counter.Count(), 0u) << "the flight allocates nothing";
    }
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        const glm::vec3 at = root->Child(i).LocalPosition();
        highest = std::max(highest, at.y);
        farthest = std::max(farthest, glm::length(glm::vec2(at.x, at.z)));
    }
    EXPECT_GT(highest, 0.5f * Settings.Height) << "thrown up";
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LE(farthest, Settings.Reach) << "and out, no farther than the reach";

    while (Loop.Time().TimeSeconds() < 0.97 * Settings.Seconds) Loop.RunFrames(1);
    // The wait above reads the loop's clock, not the time since the throw. That works because this
    // test runs no frame before throwing.
    ASSERT_TRUE(root->IsActiveInHierarchy());
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        EXPECT_LT(root->Child(i).GetComponent<Engine::Opacity>()->Alpha(), 0.15f) << "faded by the end";
    }
    Loop.Advance(0.1);
    ASSERT_TRUE(root.IsAlive()) << "kept for the next throw";
    EXPECT_FALSE(root->IsActiveInHierarchy());
    EXPECT_EQ(World.LiveObjectCount(), live);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
}

// A second throw, after the first or in the middle of it, flies as the
// first did: nothing of the last flight is left on the pieces.
TEST_F(PieceBurstTest, EveryThrowFliesAsTheFirst) {
    Tidewren::PieceBurst burst(Parent, {}, Settings);
    const std::vector<glm::vec3> first = HalfWay(burst);
    // With the half flight before it this makes 1.5 s, well past the end, so the next throw starts
    // from a finished burst.
    Loop.Advance(Settings.Seconds);
    ASSERT_FALSE(burst.Root()->IsActiveInHierarchy());
    const std::vector<glm::vec3> again = HalfWay(burst);
    // Thrown while the second flight is half done. If it started from where the pieces were, they
    // would be elsewhere than in the first flight.
    const std::vector<glm::vec3> overThrown = HalfWay(burst);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(glm::length(again[i] - first[i]), 0.0f, 1e-4f) << "piece " << i << " after the burst ended";
        EXPECT_NEAR(glm::length(overThrown[i] - first[i]), 0.0f, 1e-4f) << "piece " << i << " thrown in mid-flight";
    }
    for (std::size_t i = 0; i < burst.Root()->ChildCount(); ++i) {
        EXPECT_GT(burst.Root()->Child(i).GetComponent<Engine::Opacity>()->Alpha(), 0.5f) << "shown again";
    }
}

TEST_F(PieceBurstTest, ABurstGoesWithItsParent) {
    // Leaves out the parent, which will be destroyed, and is taken before the burst exists, so the
    // final count must come back to it.
    const std::size_t others = World.LiveObjectCount() - 1;
    Tidewren::PieceBurst burst(Parent, {}, Settings);
    burst.Throw(Tweens);
    Loop.Advance(0.3);
    Parent.Destroy();
    EXPECT_FALSE(burst.Root().IsAlive());
    // The root is dead at once, while the tweens and the object count are checked only after these
    // frames.
    Loop.RunFrames(2);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    EXPECT_EQ(World.LiveObjectCount(), others);
    burst.Throw(Tweens);
    EXPECT_EQ(Tweens.ActiveCount(), 0u) << "a burst whose parent is gone throws nothing";
}

}  // namespace

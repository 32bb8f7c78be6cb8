#include <gtest/gtest.h>

#include <algorithm>
#include <array>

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

    Engine::SceneObject& Parent = World.CreateObject("Zone");
};

TEST_F(PieceBurstTest, PiecesFlyUpAroundTheirStartFadeOutAndAreGoneWhenTheBurstEnds) {
    Parent.SetPosition({5.0f, 0.0f, 5.0f});
    const std::size_t live = World.LiveObjectCount();
    Engine::Random untouched = Rng;
    const Engine::ObjectHandle burst = Tidewren::ThrowPieceBurst(Parent, {0.0f, 0.5f, 0.0f}, Settings, Tweens);
    ASSERT_TRUE(burst.IsAlive());
    EXPECT_EQ(burst->Parent(), &Parent);
    ASSERT_EQ(burst->ChildCount(), 12u);
    for (std::size_t i = 0; i < burst->ChildCount(); ++i) {
        const Engine::SceneObject& piece = burst->Child(i);
        ASSERT_NE(piece.GetComponent<Engine::PrimitiveMesh>(), nullptr);
        EXPECT_EQ(piece.GetComponent<Engine::PrimitiveMesh>()->Desc().Color, Colors[i % Colors.size()]);
        ASSERT_NE(piece.GetComponent<Engine::Opacity>(), nullptr);
    }
    EXPECT_EQ(untouched.NextUInt64(), Rng.NextUInt64()) << "the game's random numbers are left alone";

    float highest = 0.0f;
    float farthest = 0.0f;
    Loop.RunFrames(1);
    {
        Testing::AllocationCounter counter;
        Loop.Advance(0.5 * Settings.Seconds);
        EXPECT_EQ(counter.Count(), 0u) << "made once at the throw; the flight allocates nothing";
    }
    for (std::size_t i = 0; i < burst->ChildCount(); ++i) {
        const glm::vec3 at = burst->Child(i).LocalPosition();
        highest = std::max(highest, at.y);
        farthest = std::max(farthest, glm::length(glm::vec2(at.x, at.z)));
    }
    EXPECT_GT(highest, 0.5f * Settings.Height) << "thrown up";
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LE(farthest, Settings.Reach) << "and out, no farther than the reach";

    while (Loop.Time().TimeSeconds() < 0.97 * Settings.Seconds) Loop.RunFrames(1);
    ASSERT_TRUE(burst.IsAlive());
    for (std::size_t i = 0; i < burst->ChildCount(); ++i) {
        EXPECT_LT(burst->Child(i).GetComponent<Engine::Opacity>()->Alpha(), 0.15f) << "faded by the end";
    }
    Loop.Advance(0.1);
    EXPECT_FALSE(burst.IsAlive());
    EXPECT_EQ(World.LiveObjectCount(), live);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
}

TEST_F(PieceBurstTest, ABurstGoesWithItsParent) {
    const std::size_t others = World.LiveObjectCount() - 1;
    const Engine::ObjectHandle burst = Tidewren::ThrowPieceBurst(Parent, {}, Settings, Tweens);
    Loop.Advance(0.3);
    Parent.Destroy();
    EXPECT_FALSE(burst.IsAlive());
    Loop.RunFrames(2);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    EXPECT_EQ(World.LiveObjectCount(), others);
}

}  // namespace

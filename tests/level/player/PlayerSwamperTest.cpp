#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "content/ISwampTarget.h"
#include "level/player/PlayerFixture.h"

namespace {

// Accepts without end: ApplySwamp does not make it swamped, so a test decides through IsSwamped
// when it stops accepting.
class StandInTarget final : public Engine::Component, public Tidewren::ISwampTarget {
public:
    bool Swamped() const override { return IsSwamped; }
    void ApplySwamp() override { ++Applied; }
    bool IsSwamped = false;
    int Applied = 0;
};

// The shipped player (facing +z) with swamp radius 5, close radius 2.5 and
// a cone of 50 degrees, and stand-in targets around it.
class PlayerSwamperTest : public Testing::PlayerFixture {
protected:
    // Set before StartPlayer, which hands these settings to the player.
    PlayerSwamperTest() {
        Content.PlayerData.Player.SwampRadius = 5.0f;
        Content.PlayerData.Player.CloseInSwampRadius = 2.5f;
        Content.PlayerData.Player.SwampAngle = 50.0f;
    }

    // A target at `offset` from the player with a small trigger collider;
    // `onChild` puts the target component on a child instead.
    StandInTarget& Place(const glm::vec3& offset, bool onChild = false, int colliders = 1) {
        Engine::SceneObject& object = World.CreateObject("Target");
        object.SetPosition(PlayerObject()->Position() + offset);
        Engine::ColliderDesc sphere;
        sphere.Shape = Engine::ColliderShape::Sphere;
        sphere.Radius = 0.2f;
        sphere.IsTrigger = true;
        for (int i = 0; i < colliders; ++i) object.AddComponent<Engine::Collider>(Physics, sphere);
        // With `onChild` the collider and the target component sit on different objects, which is
        // how a search that looks only at the collider's own object is told apart.
        Engine::SceneObject& holder = onChild ? World.CreateObject("Piece", &object) : object;
        return holder.AddComponent<StandInTarget>();
    }
};

// The angle is measured from +z, the way the player faces, towards +x: 4 units at 24 degrees is
// about (1.63, 0, 3.65).
glm::vec3 AtAngle(float distance, float degrees) {
    const float radians = glm::radians(degrees);
    return {distance * std::sin(radians), 0.0f, distance * std::cos(radians)};
}

TEST_F(PlayerSwamperTest, FindsTargetsCloseByOrInsideTheCone) {
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    struct Case {
        const char* What;
        glm::vec3 Offset;
        bool OnChild;
        int Colliders;
        int Expected;
    };
    // A cone of 50 degrees reaches 25 to each side, so 24 is inside and 26 outside; both stand at
    // 4 units, beyond the close radius, where the cone decides. The two minus signs in the
    // 26-degree case cancel out. The child case stands about 1.1 units away, well within reach, so
    // its 0 is due to the child alone. Two colliders are two hits, and the target is swamped twice
    // in one search.
    const Case cases[] = {
        {"2 units behind", {0.0f, 0.0f, -2.0f}, false, 1, 1},
        {"2.5 units behind (the close radius is exclusive)", {0.0f, 0.0f, -2.5f}, false, 1, 0},
        {"4 units at 24 degrees", AtAngle(4.0f, 24.0f), false, 1, 1},
        {"4 units at 26 degrees", AtAngle(-4.0f, 26.0f) * -1.0f, false, 1, 0},
        {"exactly 5 units ahead (the outer radius is inclusive)", {0.0f, 0.0f, 5.0f}, false, 1, 1},
        {"the target on a child of the collider", {0.5f, 0.0f, 1.0f}, true, 1, 0},
        {"a target with two colliders", {-1.0f, 0.0f, 0.5f}, false, 2, 2},
    };
    std::vector<StandInTarget*> targets;
    for (const Case& c : cases) targets.push_back(&Place(c.Offset, c.OnChild, c.Colliders));
    Loop.Advance(0.1);  // one search
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(targets[i]->Applied, cases[i].Expected) << cases[i].What;
}

TEST_F(PlayerSwamperTest, SwampingLastsWhileATargetIsAcceptedAndFallsTwoTicksLater) {
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    StandInTarget& heap = Place({0.0f, 0.0f, 1.5f});
    Loop.Advance(0.1);
    EXPECT_TRUE(Player->SwampingInProgress().Value());
    Loop.Advance(1.0);
    // One tick in the first 0.1 s and ten in the following second.
    EXPECT_EQ(heap.Applied, 11) << "one unit per tick while standing by";
    EXPECT_TRUE(Player->SwampingInProgress().Value());

    heap.IsSwamped = true;  // burst, waiting to grow back
    const int applied = heap.Applied;
    // The last acceptance was on the tick just before the burst. At 0.15 s the state still holds,
    // and at 0.25 s it has passed its 0.2 s and drops.
    Loop.Advance(0.15);
    EXPECT_TRUE(Player->SwampingInProgress().Value()) << "not yet 0.2 s after the last acceptance";
    Loop.Advance(0.1);
    EXPECT_FALSE(Player->SwampingInProgress().Value());
    EXPECT_EQ(heap.Applied, applied) << "a swamped target receives nothing";
}

TEST_F(PlayerSwamperTest, WithoutAPlayerViewNothingSearches) {
    // Nothing is served under this path. The start-up still completes, PlayerTransform stays
    // empty, and the ticks that follow must cope without a player to search from.
    Content.PlayerData.PlayerPrefabRef.Path = "templates/missing.json";
    StartPlayer();
    EXPECT_EQ(PlayerObject(), nullptr);
    Loop.Advance(0.5);
    EXPECT_FALSE(Player->SwampingInProgress().Value());
}

}  // namespace

#include <gtest/gtest.h>

#include "app/WalkGrid.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

// A wall across the middle of a 10 × 10 field, with a gap at one end.
class WalkGridTest : public Testing::PhysicsFixture {
protected:
    Engine::SceneObject& Place(const char* name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        Engine::SceneObject& object = World.CreateObject(name);
        object.SetPosition(at);
        object.AddComponent<Engine::Collider>(Physics, Box(size, trigger));
        return object;
    }
};

TEST_F(WalkGridTest, APathGoesRoundSolidsAndThroughTriggers) {
    Place("Wall", {-1.0f, 0.0f, 5.0f}, {8.0f, 1.0f, 0.5f});
    Place("Pad", {3.0f, 0.0f, 2.0f}, {2.0f, 1.0f, 2.0f}, true);
    Loop.RunFrames(1);
    Heapfield::WalkGrid grid({-5.0f, 0.0f}, {5.0f, 10.0f}, 0.5f);
    grid.Build(Physics, 0.4f, nullptr);
    EXPECT_FALSE(grid.IsFree(*grid.CellOf({0.0f, 0.0f, 5.0f}))) << "the wall";
    EXPECT_TRUE(grid.IsFree(*grid.CellOf({3.0f, 0.0f, 2.0f}))) << "a trigger bars nothing";

    const auto path = grid.FindPath({-2.0f, 0.0f, 1.0f}, {-2.0f, 0.0f, 9.0f});
    ASSERT_FALSE(path.empty());
    bool throughTheGap = false;
    for (const glm::vec3& point : path) {
        EXPECT_TRUE(grid.IsFree(*grid.CellOf(point)));
        throughTheGap = throughTheGap || (point.x > 3.0f && std::abs(point.z - 5.0f) < 0.5f);
    }
    EXPECT_TRUE(throughTheGap) << "round the end of the wall";
}

TEST_F(WalkGridTest, NoWayWhenTheGoalIsWalledInAndAGoalInsideASolidMovesToItsEdge) {
    Place("North", {0.0f, 0.0f, 8.0f}, {10.0f, 1.0f, 0.5f});
    Place("Block", {0.0f, 0.0f, 3.0f}, {2.0f, 1.0f, 2.0f});
    Loop.RunFrames(1);
    Heapfield::WalkGrid grid({-5.0f, 0.0f}, {5.0f, 10.0f}, 0.5f);
    grid.Build(Physics, 0.4f, nullptr);
    EXPECT_TRUE(grid.FindPath({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 9.5f}).empty()) << "beyond a wall from side to side";
    const auto toBlock = grid.FindPath({0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 3.0f});
    ASSERT_FALSE(toBlock.empty());
    EXPECT_LT(toBlock.back().z, 2.0f) << "the nearest free cell, before the block";
}

}  // namespace

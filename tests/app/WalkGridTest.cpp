#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>

#include <glm/gtc/quaternion.hpp>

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

// Whether a query at the cell's centre, as the grid is meant to sample,
// finds a solid other than the walker's.
bool QueryBlocks(Engine::PhysicsWorld& physics, const Heapfield::WalkGrid& grid, glm::ivec2 cell,
                 float walkerRadius, const Engine::SceneObject* walker) {
    std::vector<Engine::Collider*> found(physics.ColliderCount() + 1);
    const std::size_t count = physics.OverlapSphere(grid.CentreOf(cell), walkerRadius + 0.1f, found);
    for (std::size_t i = 0; i < count; ++i) {
        if (!found[i]->IsTrigger() && &found[i]->Object() != walker) return true;
    }
    return false;
}

// Boxes turned every way (tipped onto their side and stood on end too),
// mirrored, squashed thinner than a hand's breadth, under a scaled parent;
// spheres and capsules; triggers among them and a solid walker: every cell
// of the grid says what a query at its centre says.
TEST_F(WalkGridTest, EveryCellAgreesWithAQueryAtItsCentre) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-6.0f, 6.0f), size(0.02f, 4.0f), turn(-3.2f, 3.2f);
    Engine::SceneObject& parent = World.CreateObject("Parent");
    parent.SetLocalScale({1.3f, 1.0f, -0.7f});
    parent.SetRotation(glm::angleAxis(0.4f, glm::vec3(0.0f, 1.0f, 0.0f)));
    for (int i = 0; i < 60; ++i) {
        Engine::SceneObject& object =
            World.CreateObject("Solid" + std::to_string(i), i % 4 == 0 ? &parent : nullptr);
        object.SetLocalPosition({across(random), 0.0f, across(random)});
        const glm::vec3 axis = i % 7 == 0 ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        object.SetLocalRotation(glm::angleAxis(i % 7 == 0 ? 1.5707964f : turn(random), axis));
        if (i % 5 == 0) object.SetLocalScale({-1.0f, 1.0f, 0.5f});
        const float depth = i % 8 == 0 ? 0.03f : size(random);
        Engine::ColliderDesc desc =
            i % 3 == 0 ? Sphere(0.5f * size(random), i % 6 == 0) : Box({size(random), 1.0f, depth}, false);
        if (i % 9 == 0) desc.Shape = Engine::ColliderShape::Capsule;
        desc.Center = {0.3f, 0.0f, -0.2f};
        object.AddComponent<Engine::Collider>(Physics, desc);
    }
    Engine::SceneObject& walker = Place("Walker", {0.5f, 0.0f, 0.5f}, {1.0f, 1.0f, 1.0f});
    Loop.RunFrames(1);

    Heapfield::WalkGrid grid({-8.0f, -8.0f}, {8.0f, 8.0f}, 0.25f);
    grid.Build(Physics, 0.4f, &walker);
    int blocked = 0, free = 0, disagreeing = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const glm::ivec2 cell(x, y);
            const bool queried = QueryBlocks(Physics, grid, cell, 0.4f, &walker);
            (queried ? blocked : free) += 1;
            if (grid.IsFree(cell) == queried) ++disagreeing;
        }
    }
    EXPECT_EQ(disagreeing, 0);
    EXPECT_GT(blocked, 500) << "the layout blocks much of the field";
    EXPECT_GT(free, 500) << "and leaves much of it free";
}

// The nearest free cell, as a look at every cell in row order finds it:
// from inside the grid and far outside it, from cell corners and centres
// (where several cells are equally near) and from inside blocked ground.
TEST_F(WalkGridTest, TheNearestFreeCellIsTheFirstOfTheNearestInRowOrder) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-5.0f, 5.0f), size(0.3f, 3.0f);
    for (int i = 0; i < 25; ++i) {
        Place("Block", {across(random), 0.0f, across(random)}, {size(random), 1.0f, size(random)});
    }
    Loop.RunFrames(1);
    Heapfield::WalkGrid grid({-5.0f, -5.0f}, {5.0f, 5.0f}, 0.5f);
    grid.Build(Physics, 0.4f, nullptr);
    const auto lookAtEveryCell = [&grid](const glm::vec3& position) {
        std::optional<glm::ivec2> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const glm::vec3 offset = grid.CentreOf({x, y}) - position;
                const float distance = offset.x * offset.x + offset.z * offset.z;
                if (grid.IsFree({x, y}) && distance < bestDistance) {
                    bestDistance = distance;
                    best = glm::ivec2(x, y);
                }
            }
        }
        return best;
    };
    std::vector<glm::vec3> positions;
    for (float z = -5.0f; z <= 5.0f; z += 0.25f) {
        for (float x = -5.0f; x <= 5.0f; x += 0.25f) positions.push_back({x, 0.0f, z});
    }
    std::uniform_real_distribution<float> far(-40.0f, 40.0f);
    for (int i = 0; i < 200; ++i) positions.push_back({far(random), 0.0f, far(random)});
    int blockedStarts = 0, differing = 0;
    for (const glm::vec3& position : positions) {
        const auto cell = grid.CellOf(position);
        blockedStarts += cell && !grid.IsFree(*cell) ? 1 : 0;
        differing += grid.NearestFree(position) != lookAtEveryCell(position) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(blockedStarts, 100) << "many starts on blocked ground";
}

// One search from a start answers for every goal what a path to it would:
// where it ends, or that there is none (a walled-in pen beside the blocks).
TEST_F(WalkGridTest, AReachEndsWherePathsEnd) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> left(-5.0f, 0.0f), across(-5.0f, 5.0f), size(0.3f, 2.5f);
    for (int i = 0; i < 12; ++i) {
        Place("Block", {left(random), 0.0f, across(random)}, {size(random), 1.0f, size(random)});
    }
    for (const float z : {0.5f, 4.5f}) Place("Pen", {2.75f, 0.0f, z}, {4.0f, 1.0f, 0.3f});
    for (const float x : {0.9f, 4.6f}) Place("Pen", {x, 0.0f, 2.5f}, {0.3f, 1.0f, 4.3f});
    Loop.RunFrames(1);
    Heapfield::WalkGrid grid({-5.0f, -5.0f}, {5.0f, 5.0f}, 0.5f);
    grid.Build(Physics, 0.4f, nullptr);
    ASSERT_TRUE(grid.IsFree(*grid.CellOf({2.75f, 0.0f, 2.5f}))) << "room in the pen";
    int unreachable = 0, differing = 0;
    for (const glm::vec3 from :
         {glm::vec3(-4.0f, 0.0f, -4.0f), glm::vec3(2.75f, 0.0f, 2.5f), glm::vec3(0.2f, 0.0f, 0.3f)}) {
        const Heapfield::WalkGrid::Reach reach = grid.ReachFrom(from);
        for (int i = 0; i < 300; ++i) {
            const glm::vec3 to(across(random), 0.0f, across(random));
            const auto path = grid.FindPath(from, to);
            const auto end = reach.End(to);
            unreachable += path.empty() ? 1 : 0;
            differing += path.empty() != !end.has_value() || (end && *end != path.back()) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(unreachable, 200) << "the pen and the ground round it lie apart";
}

// Posts on the diagonal of a coarse grid block only their own cells: the
// two halves touch corner to corner, which no walk squeezes through.
TEST_F(WalkGridTest, AReachCutsNoCorner) {
    for (int k = 0; k < 8; ++k) {
        const float at = 0.6f + 1.2f * static_cast<float>(k);
        Place("Post", {at, 0.0f, at}, {0.02f, 1.0f, 0.02f});
    }
    Loop.RunFrames(1);
    Heapfield::WalkGrid grid({0.0f, 0.0f}, {9.6f, 9.6f}, 1.2f);
    grid.Build(Physics, 0.4f, nullptr);
    const glm::vec3 below(6.6f, 0.0f, 1.8f), above(1.8f, 0.0f, 6.6f), alsoBelow(9.0f, 0.0f, 0.6f);
    EXPECT_TRUE(grid.FindPath(below, above).empty());
    EXPECT_FALSE(grid.ReachFrom(below).End(above).has_value());
    EXPECT_EQ(grid.ReachFrom(below).End(alsoBelow), grid.CentreOf(*grid.CellOf(alsoBelow)));
}

// Forty triggers heaped on a post do not hide it.
TEST_F(WalkGridTest, ACellCrowdedWithTriggersStillSeesTheSolidUnderThem) {
    Place("Post", {0.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.2f});
    for (int i = 0; i < 40; ++i) Place("Pad", {0.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.2f}, true);
    Loop.RunFrames(1);
    Heapfield::WalkGrid grid({-2.0f, -2.0f}, {2.0f, 2.0f}, 0.5f);
    grid.Build(Physics, 0.4f, nullptr);
    EXPECT_FALSE(grid.IsFree(*grid.CellOf({0.1f, 0.0f, 0.1f})));
    EXPECT_TRUE(grid.IsFree(*grid.CellOf({1.8f, 0.0f, 1.8f})));
}

}  // namespace

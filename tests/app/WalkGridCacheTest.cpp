/*
 * Checks when WalkGridCache samples the physics world again and when it hands back the grid it
 * has. The fixture builds a small field; each test changes the field or the question, asks for the
 * grid, and reads the Samplings counter to see whether that cost a new sampling. The first test
 * also compares each answer with a grid built directly, so a stale grid fails even where the count
 * is right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "app/WalkGridCache.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

// A field with a fence, a zone's lock beside it, a pad (a trigger) and a
// walker with a solid body of its own.
// The cases below change it from outside, so all of it is public.
class WalkGridCacheTest : public Testing::PhysicsFixture {
public:
    // The references are bound in the order the members are declared, and Add uses the base
    // fixture's World and Physics, which exist by then. The frame is run before the first
    // question, as one is after each change below.
    WalkGridCacheTest()
        : Fence(Add("Fence", {0.0f, 0.0f, 3.0f}, Box({6.0f, 1.0f, 0.3f}, false))),
          Lock(Add("Lock", {-3.0f, 0.0f, -3.0f}, Box({2.0f, 1.0f, 2.0f}, false))),
          Pad(Add("Pad", {3.0f, 0.0f, -3.0f}, Sphere(1.0f, true))),
          Walker(Add("Walker", {0.0f, 0.0f, 0.0f}, Sphere(0.4f, false))) {
        Loop.RunFrames(1);
    }

    Engine::SceneObject& Add(const char* name, glm::vec3 at, const Engine::ColliderDesc& desc) {
        Engine::SceneObject& object = World.CreateObject(name);
        object.SetPosition(at);
        object.AddComponent<Engine::Collider>(Physics, desc);
        return object;
    }

    // The default rectangle is 12 × 12 with cells of 0.5, so 24 × 24 cells. The walker's radius is
    // 0.4 and its own body is ignored.
    const Heapfield::WalkGrid& Ask(glm::vec2 max = {6.0f, 6.0f}) {
        return Cache.Grid(Physics, {-6.0f, -6.0f}, max, 0.5f, 0.4f, &Walker);
    }

    // Cell for cell what a grid sampled anew answers.
    void ExpectSameAsAFreshGrid(const Heapfield::WalkGrid& grid, const std::string& what) {
        Heapfield::WalkGrid fresh(grid.Min(), grid.Max(), grid.CellSize());
        fresh.Build(Physics, 0.4f, &Walker);
        // Rounding comes before the conversion to integers, which cuts off: a quotient a hair
        // under 24 would otherwise lose the last row or column.
        const glm::ivec2 cells(glm::round((grid.Max() - grid.Min()) / grid.CellSize()));
        int differing = 0;
        for (int y = 0; y < cells.y; ++y) {
            for (int x = 0; x < cells.x; ++x)
                differing += grid.IsFree({x, y}) != fresh.IsFree({x, y}) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << what;
    }

    Heapfield::WalkGridCache Cache;
    Engine::SceneObject& Fence;
    Engine::SceneObject& Lock;
    Engine::SceneObject& Pad;
    Engine::SceneObject& Walker;
};

// The cases share one world and one cache and build on each other, so their order matters: the
// lock must go before it can come back, and the fence is destroyed last because the cases before
// it still use it.
TEST_F(WalkGridCacheTest, SamplesAgainExactlyWhenTheSolidsOrTheQuestionChange) {
    struct Case {
        const char* What;
        std::function<void(WalkGridCacheTest&)> Change;
        bool SamplesAgain;
    };
    const Case cases[] = {
        {"nothing", [](WalkGridCacheTest&) {}, false},
        {"a trigger moves",
         [](WalkGridCacheTest& t) {
             t.Pad.SetPosition({2.0f, 0.0f, -1.0f});
         },
         false},
        {"a trigger comes",
         [](WalkGridCacheTest& t) {
             t.Add("Coin", {1.0f, 0.0f, 1.0f}, Sphere(0.3f, true));
         },
         false},
        {"the walker walks",
         [](WalkGridCacheTest& t) {
             t.Walker.SetPosition({-1.0f, 0.0f, 1.5f});
         },
         false},
        {"a solid comes far off",
         [](WalkGridCacheTest& t) {
             // At 40 this box lies well outside the rectangle, which ends at 6, so it cannot
             // change a cell.
             t.Add("Elsewhere", {40.0f, 0.0f, 40.0f}, Box({1.0f, 1.0f, 1.0f}, false));
         },
         false},
        {"the lock goes", [](WalkGridCacheTest& t) { t.Lock.SetActive(false); }, true},
        {"the lock comes back", [](WalkGridCacheTest& t) { t.Lock.SetActive(true); }, true},
        {"a stall comes",
         [](WalkGridCacheTest& t) {
             t.Add("Stall", {3.0f, 0.0f, 0.0f}, Box({1.5f, 1.0f, 1.0f}, false));
         },
         true},
        {"the fence moves",
         [](WalkGridCacheTest& t) {
             t.Fence.SetPosition({0.0f, 0.0f, 2.0f});
         },
         true},
        {"the fence turns",
         [](WalkGridCacheTest& t) { t.Fence.SetRotation(glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f))); },
         true},
        {"the fence grows",
         [](WalkGridCacheTest& t) {
             t.Fence.SetLocalScale({1.5f, 1.0f, 1.0f});
         },
         true},
        {"the fence is destroyed", [](WalkGridCacheTest& t) { t.Fence.Destroy(); }, true},
    };
    // This first question fills the cache; without it the "nothing" case would have no grid to
    // reuse and would count a sampling.
    Ask();
    ASSERT_EQ(Cache.Samplings(), 1u);
    for (const Case& c : cases) {
        // The count is taken anew for each case, so the expectation is a step of 0 or 1 whatever
        // came before.
        const std::size_t before = Cache.Samplings();
        c.Change(*this);
        Loop.RunFrames(1);
        const Heapfield::WalkGrid& grid = Ask();
        EXPECT_EQ(Cache.Samplings(), before + (c.SamplesAgain ? 1 : 0)) << c.What;
        ExpectSameAsAFreshGrid(grid, c.What);
    }
}

// Each question differs from the one before in a single argument, so each step of the counter is
// down to that argument; the last repeats its predecessor and must add nothing.
TEST_F(WalkGridCacheTest, AnotherRectangleOrWalkerIsSampledAfresh) {
    Ask();
    Ask({8.0f, 6.0f});
    EXPECT_EQ(Cache.Samplings(), 2u) << "a wider rectangle";
    Cache.Grid(Physics, {-6.0f, -6.0f}, {8.0f, 6.0f}, 0.5f, 0.4f, nullptr);
    EXPECT_EQ(Cache.Samplings(), 3u) << "no walker: its body blocks now";
    Cache.Grid(Physics, {-6.0f, -6.0f}, {8.0f, 6.0f}, 0.5f, 0.6f, nullptr);
    EXPECT_EQ(Cache.Samplings(), 4u) << "a wider walker";
    const Heapfield::WalkGrid& grid = Cache.Grid(Physics, {-6.0f, -6.0f}, {8.0f, 6.0f}, 0.5f, 0.6f, nullptr);
    EXPECT_EQ(Cache.Samplings(), 4u) << "the same question again";
    // The origin is inside the rectangle, so CellOf has a value to dereference. The centre of its
    // cell is 0.25 off along both axes, about 0.35 away, which is within the walker's own sphere
    // of 0.4.
    EXPECT_FALSE(grid.IsFree(*grid.CellOf({0.0f, 0.0f, 0.0f}))) << "the walker's own body, not ignored";
}

}  // namespace

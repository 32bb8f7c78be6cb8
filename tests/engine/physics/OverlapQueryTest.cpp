/*
 * Exercises the sphere overlap query of the physics world, mostly through a helper that turns the
 * filled buffer into a set of object names. The tests place objects with the fixture's Make and
 * query at once, with no physics step, so results must follow the scene's current state. They
 * cover which colliders are found, how their shapes follow transforms, how the count is capped by
 * the caller's buffer, and that repeated queries allocate nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <set>

#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Rotation.h"
#include "support/AllocationCounter.h"

namespace {

class OverlapQueryTest : public Testing::PhysicsFixture {
protected:
    // Being a set, the result drops the order of the hits and merges several colliders of one
    // object into one name. Tests that count colliders call OverlapSphere themselves. At most 50
    // hits are seen.
    std::set<std::string> NamesAround(glm::vec3 centre, float radius) {
        std::array<Engine::Collider*, 50> found{};
        const std::size_t count = Physics.OverlapSphere(centre, radius, found);
        std::set<std::string> names;
        for (std::size_t i = 0; i < count; ++i) names.insert(found[i]->Object().Name());
        return names;
    }
};

TEST_F(OverlapQueryTest, FindsSolidsAndTriggersButNotInactiveOrDisabledOnes) {
    Make("Heap", {2, 0, 0}, Sphere(0.5f, false));
    Make("Zone", {0, 0, 3}, Box({2, 1, 2}, true));        // reaches to z = 2
    Make("Far", {0, 0, 9}, Sphere(0.5f, false));
    // This one and the next two excluded objects have centres within 1.5 of the origin, well
    // inside the 2.5 radius, so only their state can keep them out. Far starts at z = 8.5 and is
    // out by distance.
    Make("Sleeping", {1, 0, 1}, Sphere(0.5f, false)).SetActive(false);
    Make("Switched", {-1, 0, 0}, Sphere(0.5f, true)).GetComponent<Engine::Collider>()->SetEnabled(false);
    Engine::SceneObject& hidden = World.CreateObject("Hidden");
    Make("UnderHidden", {0, 0, -1}, Sphere(0.5f, false), &hidden);
    hidden.SetActive(false);

    EXPECT_EQ(NamesAround({0, 0, 0}, 2.5f), (std::set<std::string>{"Heap", "Zone"}));
    hidden.SetActive(true);
    EXPECT_EQ(NamesAround({0, 0, 0}, 2.5f), (std::set<std::string>{"Heap", "Zone", "UnderHidden"}));
}

TEST_F(OverlapQueryTest, CountsEachColliderOfAnObject) {
    Engine::SceneObject& heap = Make("Heap", {1, 0, 0}, Sphere(0.5f, false));
    // The box spans x from 0.5 to 1.5 around the same centre as the sphere, so both lie within the
    // radius of 2 and the object counts twice.
    heap.AddComponent<Engine::Collider>(Physics, Box({1, 1, 1}, true));
    std::array<Engine::Collider*, 50> found{};
    EXPECT_EQ(Physics.OverlapSphere({0, 0, 0}, 2.0f, found), 2u);
}

TEST_F(OverlapQueryTest, SeesObjectsMovedThisFrameWithoutAStep) {
    Engine::SceneObject& heap = Make("Heap", {10, 0, 0}, Sphere(0.5f, false));
    EXPECT_TRUE(NamesAround({0, 0, 0}, 1.0f).empty());
    heap.SetPosition({0.5f, 0, 0});
    EXPECT_EQ(NamesAround({0, 0, 0}, 1.0f), (std::set<std::string>{"Heap"}));
}

TEST_F(OverlapQueryTest, NeverWritesPastTheBuffer) {
    // Centres run from x = 0 to 1.9, all inside the query radius of 3, so the expected count is
    // the smaller of the capacity and 20.
    for (int i = 0; i < 20; ++i) Make("Heap" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}, Sphere(0.5f, false));
    struct Case {
        std::size_t Capacity;
        std::size_t Expected;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {5, 5}, {19, 19}, {20, 20}, {50, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Capacity);
        std::array<Engine::Collider*, 60> slots;
        // The array's own address cannot be a collider's, so it marks untouched slots. It is only
        // compared, never dereferenced.
        Engine::Collider* const sentinel = reinterpret_cast<Engine::Collider*>(&slots);
        slots.fill(sentinel);
        // The query sees just the first Capacity slots, while the array owns all 60, so a write
        // past the span lands where the loop below can find it.
        const std::size_t count = Physics.OverlapSphere({0, 0, 0}, 3.0f, std::span(slots).first(c.Capacity));
        EXPECT_EQ(count, c.Expected);
        for (std::size_t i = 0; i < count; ++i) EXPECT_NE(slots[i], sentinel);
        for (std::size_t i = count; i < slots.size(); ++i) ASSERT_EQ(slots[i], sentinel) << "slot " << i;
        const std::set<Engine::Collider*> distinct(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(distinct.size(), count) << "no collider twice";
    }
}

TEST_F(OverlapQueryTest, AllocatesNothing) {
    for (int i = 0; i < 200; ++i) {
        Make("Heap" + std::to_string(i), {static_cast<float>(i % 20), 0, static_cast<float>(i / 20)},
             Sphere(0.4f, i % 2 == 0));
    }
    std::array<Engine::Collider*, 50> found{};
    // A first query runs before the counter exists, so anything set up on first use is not
    // counted.
    Physics.OverlapSphere({5, 0, 5}, 5.0f, found);
    std::size_t count = 0;
    Testing::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) count += Physics.OverlapSphere({static_cast<float>(i % 20), 0, 5}, 5.0f, found);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GT(count, 0u);
}

// The footprint turns with the object's yaw: a plank standing off to the
// object's local +x (x from 1 to 3), probed with a small sphere at points
// that only the correctly turned plank covers.
TEST_F(OverlapQueryTest, BoxFootprintsTurnWithTheObjectsYaw) {
    Engine::ColliderDesc desc = Box({2, 1, 0.2f}, false);
    desc.Center = {2, 0, 0};
    Engine::SceneObject& plank = Make("Plank", {0, 0, 0}, desc);
    // At 45 degrees the plank's centre, 2 m out, lies about 1.414 along each axis.
    const float d = 2.0f / std::sqrt(2.0f);
    struct Case {
        float Yaw;
        glm::vec3 Inside;
        glm::vec3 Outside;
    };
    const Case cases[] = {
        {0, {2, 0, 0}, {-2, 0, 0}},
        {90, {0, 0, -2}, {0, 0, 2}},  // a positive yaw takes +z to +x, so +x to -z
        {-90, {0, 0, 2}, {0, 0, -2}},
        {45, {d, 0, -d}, {d, 0, d}},
        {180, {-2, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Yaw);
        // The rotation is set outright, so the cases do not add up. Turning the wrong way would
        // cover the outside point at 90, -90 and 45 degrees.
        plank.SetRotation(Engine::EulerDegreesToRotation({0, c.Yaw, 0}));
        EXPECT_EQ(NamesAround(c.Inside, 0.05f).size(), 1u);
        EXPECT_TRUE(NamesAround(c.Outside, 0.05f).empty());
    }
}

TEST_F(OverlapQueryTest, CollidersFollowParentsScaleAndCentreOffset) {
    Engine::SceneObject& parent = World.CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    Engine::ColliderDesc desc = Sphere(0.5f, true);
    desc.Center = {1, 0, 0};
    Make("Child", {0, 0, 0}, desc, &parent);
    // Centre at x = 12 with radius 1.
    EXPECT_EQ(NamesAround({12.9f, 0, 0}, 0.05f).size(), 1u);
    EXPECT_TRUE(NamesAround({13.2f, 0, 0}, 0.05f).empty());
    // Guards the offset: ignoring it would put the sphere over x from 9 to 11, and leaving it
    // unscaled over 10 to 12, both covering 10.5.
    EXPECT_TRUE(NamesAround({10.5f, 0, 0}, 0.05f).empty());
}

}  // namespace

/*
 * Checks how scene objects turn local poses into world poses and back, through parents that move,
 * turn and scale. The poses are simple enough to work out by hand: quarter and half turns about
 * the vertical axis and small whole offsets. Further tests cover changing parents, refused parents
 * and lookup by path. The rotation tests need no scene; they fix the order of the Euler angles and
 * the convention that +z is forward and +y is up.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Rotation.h"
#include "engine/scene/SceneFixture.h"

namespace {

constexpr float kEps = 1e-5f;

// Compares each axis by itself, so a failure tells which component is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Rotations are equal up to the sign of the quaternion.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class TransformTest : public Testing::SceneFixture {};

TEST_F(TransformTest, WorldPoseComposesTheParentChain) {
    Engine::SceneObject& zone = World.CreateObject("Zone");
    zone.SetLocalPosition({10, 0, 0});
    zone.SetLocalRotation(Engine::EulerDegreesToRotation({0, 90, 0}));
    zone.SetLocalScale({2, 2, 2});
    Engine::SceneObject& farm = World.CreateObject("Farm", &zone);
    farm.SetLocalPosition({0, 0, 1});  // one local metre forward: two world metres along +x

    // The offset (0, 0, 1) is doubled to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and moved by
    // 10 to give 12.
    ExpectNear(farm.Position(), {12, 0, 0});
    ExpectNear(farm.Forward(), {1, 0, 0});
    ExpectNear(farm.Right(), {0, 0, -1});
    ExpectNear(farm.LossyScale(), {2, 2, 2});
    // One metre ahead of the farm is (0, 0, 2) in the zone; doubled, turned and moved that is 10 +
    // 4 = 14.
    ExpectNear(farm.TransformPoint({0, 0, 1}), {14, 0, 0});
    ExpectNear(farm.InverseTransformPoint({14, 0, 0}), {0, 0, 1});
    // Directions take the rotation only: the scale of 2 must not lengthen them, nor the position
    // shift them.
    ExpectNear(farm.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(farm.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    zone.SetLocalPosition({0, 0, 0});  // children follow at once
    ExpectNear(farm.Position(), {2, 0, 0});
}

TEST_F(TransformTest, SettingTheWorldPoseUnderAParent) {
    Engine::SceneObject& zone = World.CreateObject("Zone");
    zone.SetLocalPosition({5, 0, 5});
    zone.SetLocalRotation(Engine::EulerDegreesToRotation({0, -90, 0}));
    Engine::SceneObject& item = World.CreateObject("Item", &zone);
    // World values are given, so the object has to store local ones that undo the parent's pose.
    item.SetPosition({5, 1, 8});
    item.SetRotation(Engine::EulerDegreesToRotation({0, 30, 0}));
    ExpectNear(item.Position(), {5, 1, 8});
    ExpectSameRotation(item.Rotation(), Engine::EulerDegreesToRotation({0, 30, 0}));
    // The parent is turned by -90 degrees, so the local yaw is 30 - (-90) = 120.
    ExpectSameRotation(item.LocalRotation(), Engine::EulerDegreesToRotation({0, 120, 0}));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldOrTheLocalPose) {
    Engine::SceneObject& a = World.CreateObject("A");
    a.SetLocalPosition({1, 0, 0});
    Engine::SceneObject& b = World.CreateObject("B");
    b.SetLocalPosition({0, 0, 5});
    b.SetLocalRotation(Engine::EulerDegreesToRotation({0, 180, 0}));
    b.SetLocalScale({2, 1, 2});
    Engine::SceneObject& item = World.CreateObject("Item", &a);
    item.SetLocalPosition({0, 0, 1});

    // Keeps the world pose (1, 0, 1). Seen from B that is (1, 0, -4), turned back by 180 degrees
    // to (-1, 0, 4), and divided by the scale of 2 to the local (-0.5, 0, 2).
    item.SetParent(&b, true);
    ExpectNear(item.Position(), {1, 0, 1});
    EXPECT_EQ(item.Parent(), &b);
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(&b.Child(0), &item);

    // Keeps the local pose instead, so the item moves in the world: A stands at x = 1, which gives
    // 1 - 0.5 = 0.5.
    item.SetParent(&a, false);
    ExpectNear(item.LocalPosition(), {-0.5f, 0, 2.0f});  // kept from under B
    ExpectNear(item.Position(), {0.5f, 0, 2.0f});

    item.SetParent(nullptr, true);
    EXPECT_EQ(item.Parent(), nullptr);
    ExpectNear(item.Position(), {0.5f, 0, 2.0f});
    // A, B and the item, which became a root when it lost its parent.
    EXPECT_EQ(World.RootCount(), 3u);
}

TEST_F(TransformTest, RefusesParentsThatWouldMakeACycle) {
    Engine::SceneObject& root = World.CreateObject("Root");
    Engine::SceneObject& child = World.CreateObject("Child", &root);
    Engine::SceneObject& grandchild = World.CreateObject("Grandchild", &child);
    EXPECT_THROW(root.SetParent(&grandchild), std::invalid_argument);
    // An object as its own parent is the shortest cycle.
    EXPECT_THROW(root.SetParent(&root), std::invalid_argument);
    Engine::SceneObject& gone = World.CreateObject("Gone");
    gone.Destroy();
    // A destroyed object is refused as a parent, both for an existing object and for a new one.
    EXPECT_THROW(child.SetParent(&gone), std::invalid_argument);
    EXPECT_THROW(World.CreateObject("Orphan", &gone), std::invalid_argument);
    // The refused calls must leave the tree as it was.
    EXPECT_EQ(grandchild.Parent(), &child);
}

TEST_F(TransformTest, FindsChildrenByNameAndPath) {
    Engine::SceneObject& farm = World.CreateObject("Farm");
    Engine::SceneObject& built = World.CreateObject("Built", &farm);
    Engine::SceneObject& slot = World.CreateObject("Slot", &built);
    // A second Slot directly under the farm: the path below must go through Built and not settle
    // for a matching name elsewhere.
    World.CreateObject("Slot", &farm);
    EXPECT_EQ(farm.FindChild("Built"), &built);
    EXPECT_EQ(farm.Find("Built/Slot"), &slot);
    EXPECT_EQ(World.Find("Farm/Built/Slot"), &slot);
    EXPECT_EQ(World.Find("Farm"), &farm);
    EXPECT_EQ(farm.Find("Built/Nothing"), nullptr);
    EXPECT_EQ(World.Find("Nothing/Built"), nullptr);
}

TEST(RotationTest, EulerDegreesRoundTrip) {
    // The angles are compared as they are, so each case must be in the form the conversion gives
    // back: 180 must not return as -180. The pitch stays short of 90, where yaw and roll can no
    // longer be told apart.
    const glm::vec3 cases[] = {{0, 0, 0},   {0, 45, 0},     {0, -90, 0},  {0, 180, 0}, {30, 0, 0},
                               {0, 0, -60}, {10, 20, 30},   {-45, 135, 10}, {89, 10, 0}, {-10, -170, 175}};
    for (const glm::vec3& degrees : cases) {
        SCOPED_TRACE(testing::Message() << degrees.x << " " << degrees.y << " " << degrees.z);
        const glm::quat q = Engine::EulerDegreesToRotation(degrees);
        // The results are in degrees, up to 180, so the tolerance is wider than for unit vectors.
        ExpectNear(Engine::RotationToEulerDegrees(q), degrees, 1e-3f);
    }
    // Straight up or down the roll folds into the yaw, the rotation stays.
    const glm::quat steep = Engine::EulerDegreesToRotation({90, 30, 20});
    ExpectSameRotation(Engine::EulerDegreesToRotation(Engine::RotationToEulerDegrees(steep)), steep);
}

TEST(RotationTest, EulerOrderIsZThenXThenY) {
    const glm::quat q = Engine::EulerDegreesToRotation({90, 90, 0});
    // Pitch first tips forward (+z) down to -y; the yaw then leaves it there.
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
    // Tells the two orders apart. The pitch leaves +x alone and the yaw then takes it to -z; with
    // the yaw first, the pitch would lift it on to +y.
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1});
    ExpectNear(Engine::EulerDegreesToRotation({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(RotationTest, LookRotationFacesTheDirection) {
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 0, 1}, {-3, 0, 0.5f}, {0, 1, 0}};
    for (const glm::vec3& direction : directions) {
        const glm::quat q = Engine::LookRotation(direction);
        ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(direction));
        // A level direction must keep the object upright. Straight up is left out, since forward
        // then takes the place of up.
        if (direction.y == 0) ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
    }
    // A zero vector has no direction, and the answer is no rotation rather than an invalid number.
    ExpectSameRotation(Engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

}  // namespace

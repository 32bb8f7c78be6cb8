/*
 * Checks the sphere geometry behind the fading of tree crowns: whether a segment touches a sphere,
 * which sphere bounds a mesh, which one encloses several, and whether a sphere hides a point from
 * an eye. Each is a plain function of its arguments, so the tests are mostly tables of cases with
 * values that can be worked out by hand. Many cases sit just to either side of a limit, to fix
 * where touching begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "level/canopy/BoundingSphere.h"

namespace {

using Tidewren::BoundingSphere;

TEST(BoundingSphereTest, ASegmentMeetsASphereOnlyBetweenItsEnds) {
    // With radius 1 around (0, 2, 0), the line at x = 1 touches and counts as meeting, while the
    // one at x = 1.01 misses. The cases wholly inside never cross the surface, and the points have
    // no length to divide by; both still need the right answer.
    const BoundingSphere sphere{.Centre = {0.0f, 2.0f, 0.0f}, .Radius = 1.0f};
    const struct {
        const char* What;
        glm::vec3 From, To;
        bool Meets;
    } cases[] = {
        {"straight through", {0, 2, -5}, {0, 2, 5}, true},
        {"grazing the side", {1, 2, -5}, {1, 2, 5}, true},
        {"passing just beside", {1.01f, 2, -5}, {1.01f, 2, 5}, false},
        {"ending short of it", {0, 2, -5}, {0, 2, -1.01f}, false},
        {"ending on its surface", {0, 2, -5}, {0, 2, -1}, true},
        {"ending inside", {0, 2, -5}, {0, 2.5f, 0}, true},
        {"starting beyond it, going away", {0, 2, 1.5f}, {0, 2, 5}, false},
        {"wholly inside", {0, 2.1f, 0}, {0, 1.9f, 0.2f}, true},
        {"a point outside", {0, 4, 0}, {0, 4, 0}, false},
        {"a point inside", {0, 2.5f, 0}, {0, 2.5f, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tidewren::SegmentMeetsSphere(c.From, c.To, sphere), c.Meets) << c.What;
        // Swapping the ends must not change the answer, which tests the limits at both ends of the
        // segment.
        EXPECT_EQ(Tidewren::SegmentMeetsSphere(c.To, c.From, sphere), c.Meets) << c.What << ", the other way";
    }
}

TEST(BoundingSphereTest, EachShapeFitsInsideItsSphereWhereverItIsPlaced) {
    // Fills in every measure for every shape, though a shape uses just some of them: the 2 x 2
    // plane reaches sqrt(1 + 1) from its middle, and the cone sqrt(0.3 * 0.3 + 0.4 * 0.4) = 0.5 to
    // the rim of its base.
    const auto mesh = [](Engine::MeshShape shape) {
        Engine::MeshDesc desc;
        desc.Shape = shape;
        desc.Size = {2.0f, 1.0f, 2.0f};
        desc.Radius = 0.3f;
        desc.Height = 0.8f;
        return desc;
    };
    const struct {
        Engine::MeshShape Shape;
        float Radius;  // unscaled
    } cases[] = {
        {Engine::MeshShape::Box, 1.5f},                       // half of the diagonal of 2 x 1 x 2
        {Engine::MeshShape::Sphere, 0.3f},
        {Engine::MeshShape::Cylinder, 0.5f},                  // from the middle to the rim of a cap
        {Engine::MeshShape::Cone, 0.5f},
        {Engine::MeshShape::Capsule, 0.4f},                   // half its height, caps included
        {Engine::MeshShape::Plane, std::sqrt(2.0f)},
    };
    // The scale acts first and the move second, so the centre lands on the translation unchanged.
    // The largest of the scales 1, 2 and 0.5 sets the radius: the box's 1.5 becomes 3.
    const glm::mat4 placed = glm::scale(glm::translate(glm::mat4(1.0f), {3.0f, 1.0f, -2.0f}), {1.0f, 2.0f, 0.5f});
    for (const auto& c : cases) {
        const BoundingSphere sphere = Tidewren::MeshBounds(mesh(c.Shape), placed);
        EXPECT_EQ(sphere.Centre, glm::vec3(3.0f, 1.0f, -2.0f)) << static_cast<int>(c.Shape);
        EXPECT_NEAR(sphere.Radius, 2.0f * c.Radius, 1e-5f) << static_cast<int>(c.Shape) << ": at its largest scale";
    }
}

TEST(BoundingSphereTest, TheEnclosingSphereHoldsEveryOne) {
    // An apple tree's crown: a big sphere with a smaller one on each side.
    const std::vector<BoundingSphere> crown = {{.Centre = {0.0f, 2.1f, 0.0f}, .Radius = 0.95f},
                                               {.Centre = {-0.55f, 1.85f, 0.1f}, .Radius = 0.6f},
                                               {.Centre = {0.55f, 1.9f, -0.1f}, .Radius = 0.6f}};
    const BoundingSphere all = Tidewren::Enclose(crown);
    for (const BoundingSphere& part : crown) {
        // A part lies inside when the distance between the centres plus its own radius fits in the
        // enclosing radius.
        EXPECT_LE(glm::distance(all.Centre, part.Centre) + part.Radius, all.Radius + 1e-5f);
    }
    // The two side spheres alone need about 1.16: half the 1.12 between their centres, plus 0.6.
    EXPECT_LT(all.Radius, 1.3f) << "and not much more";
    // A single sphere is its own enclosure, and an empty list gives a radius of 0.
    EXPECT_FLOAT_EQ(Tidewren::Enclose(std::vector<BoundingSphere>{crown[1]}).Radius, 0.6f);
    EXPECT_EQ(Tidewren::Enclose({}).Radius, 0.0f);
}

// Seen from above and behind, as the level's camera sees the player.
TEST(BoundingSphereTest, ASphereHidesAPointWhenItStandsInFrontOfItOrHoldsIt) {
    const glm::vec3 eye{0.0f, 10.0f, -10.0f};
    const glm::vec3 point{0.0f, 1.0f, 0.0f};
    const glm::vec3 beyond = glm::normalize(point - eye);  // past the point, away from the eye
    // The margin widens the sphere towards the line of sight but not back from beyond the point:
    // at 1.1 beside the line, 1 + 0.2 reaches it and hides, while at 1.1 past the point the same
    // margin changes nothing.
    const struct {
        const char* What;
        glm::vec3 Centre;
        float Margin;
        bool Hides;
    } cases[] = {
        {"halfway, on the line", {0.0f, 5.5f, -5.0f}, 0.0f, true},
        {"halfway, beside the line by a little more than its radius", {1.1f, 5.5f, -5.0f}, 0.0f, false},
        {"the same, with the margin reaching the line", {1.1f, 5.5f, -5.0f}, 0.2f, true},
        {"just in front of the point, close enough to hold it", point - 0.5f * beyond, 0.0f, true},
        {"just beyond the point, holding it", point + 0.5f * beyond, 0.0f, true},
        {"just beyond the point, the margin reaching it", point + 1.1f * beyond, 0.2f, false},
        {"far beyond the point", point + 5.0f * beyond, 0.2f, false},
        {"behind the eye", eye - 3.0f * beyond, 0.2f, false},
    };
    for (const auto& c : cases) {
        const BoundingSphere sphere{.Centre = c.Centre, .Radius = 1.0f};
        EXPECT_EQ(Tidewren::SphereHidesPoint(eye, point, sphere, c.Margin), c.Hides) << c.What;
    }
}

}  // namespace

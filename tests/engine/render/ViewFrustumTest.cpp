#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/ViewFrustum.h"

namespace {

// A camera at the origin looking along +z (50 degrees, square picture, from
// 0.3 m to 300 m), and boxes placed around it.
struct Case {
    const char* What;
    glm::vec3 Centre;
    glm::vec3 Size;
    float YawDegrees;
    bool Shows;
};

glm::mat4 Model(const Case& c) {
    const glm::mat4 placed = glm::rotate(glm::translate(glm::mat4(1.0f), c.Centre), glm::radians(c.YawDegrees),
                                         glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(placed, c.Size);
}

TEST(ViewFrustumTest, BoxesShowUnlessWhollyOutsideOneSide) {
    const Engine::CameraView view =
        Engine::MakeCameraView(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Engine::CameraLens{}, 1.0f);
    const Engine::ViewFrustum frustum(view.ViewProjection());
    // At 10 m ahead the view is 2 * 10 * tan(25 deg) = 9.3 m wide.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {1, 1, 1}, 0, true},
        {"behind the eye", {0, 0, -10}, {1, 1, 1}, 0, false},
        {"between the eye and the near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, 0, false},
        {"beyond the far plane", {0, 0, 310}, {1, 1, 1}, 0, false},
        {"reaching back over the far plane", {0, 0, 300.4f}, {1, 1, 1}, 0, true},
        {"left of the view", {-8, 0, 10}, {1, 1, 1}, 0, false},
        {"right of the view", {8, 0, 10}, {1, 1, 1}, 0, false},
        {"above the view", {0, 8, 10}, {1, 1, 1}, 0, false},
        {"below the view", {0, -8, 10}, {1, 1, 1}, 0, false},
        {"over the left edge of the view", {-5.0f, 0, 10}, {1, 1, 1}, 0, true},
        {"just clear of the left edge", {-5.5f, 0, 10}, {1, 1, 1}, 0, false},
        {"a long wall left of the view reaching into it", {-30, 0, 10}, {60, 1, 0.3f}, 0, true},
        {"the same wall turned along the view", {-30, 0, 10}, {60, 1, 0.3f}, 90, false},
        {"a ground plane under the eye reaching ahead", {0, -2, 0}, {400, 0, 400}, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.MayShow(Model(c), glm::vec3(0.5f)), c.Shows) << c.What;
}

TEST(ViewFrustumTest, FollowsTheCameraPose) {
    // Turned to look along +x, the box ahead before is now left of the view
    // and one on +x is ahead.
    const Engine::CameraView view = Engine::MakeCameraView(
        glm::vec3(0.0f), glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)), Engine::CameraLens{}, 1.0f);
    const Engine::ViewFrustum frustum(view.ViewProjection());
    EXPECT_FALSE(frustum.MayShow(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 10.0f}), glm::vec3(0.5f)));
    EXPECT_TRUE(frustum.MayShow(glm::translate(glm::mat4(1.0f), {10.0f, 0.0f, 0.0f}), glm::vec3(0.5f)));
}

}  // namespace

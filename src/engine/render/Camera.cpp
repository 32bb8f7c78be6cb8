#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"

namespace Engine {

CameraView MakeCameraView(const glm::vec3& position, const glm::quat& rotation, const CameraLens& lens, float aspect) {
    // The world has +x to the right of forward (+z) and y up; GL's eye looks
    // down -z with +x right, so the eye space is the camera's space with z
    // mirrored. The mirror turns counter-clockwise faces clockwise on screen.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    CameraView view;
    view.View = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
    view.Projection = glm::perspective(glm::radians(lens.FieldOfViewDegrees), aspect, lens.Near, lens.Far);
    return view;
}

CameraView MakeCameraView(const SceneObject& cameraObject, const CameraLens& lens, float aspect) {
    return MakeCameraView(cameraObject.Position(), cameraObject.Rotation(), lens, aspect);
}

glm::vec3 CameraView::WorldToScreen(const glm::vec3& world, glm::vec2 size) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) return {0.0f, 0.0f, -1.0f};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, ndc.z * 0.5f + 0.5f};
}

}  // namespace Engine

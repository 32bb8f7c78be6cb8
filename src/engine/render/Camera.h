#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace Engine {

class SceneObject;

// A perspective camera on a scene object, looking along the object's forward
// (+z) with its up (+y), +x to the right of the picture.
struct CameraLens {
    float FieldOfViewDegrees = 50.0f;  // vertical
    float Near = 0.3f;
    float Far = 300.0f;
};

class Camera final : public Component {
public:
    explicit Camera(CameraLens lens = {}) : _lens(lens) {}
    const CameraLens& Lens() const { return _lens; }
    void SetLens(const CameraLens& lens) { _lens = lens; }

private:
    CameraLens _lens;
};

// The matrices of a camera pose, in GL's clip conventions.
struct CameraView {
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::mat4 ViewProjection() const { return Projection * View; }

    // `world` in pixels of a viewport of `size` (origin top left, y down);
    // z < 0 or > 1 when the point is behind the camera or beyond its range.
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 size) const;
};

CameraView MakeCameraView(const glm::vec3& position, const glm::quat& rotation, const CameraLens& lens, float aspect);
CameraView MakeCameraView(const SceneObject& cameraObject, const CameraLens& lens, float aspect);

}  // namespace Engine

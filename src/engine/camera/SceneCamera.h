#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"

namespace Engine {

class Scene;
class SceneObject;

// Where the renderer looks from when a scene has no camera of its own: above
// and behind the origin, looking at it.
inline constexpr glm::vec3 DefaultCameraPosition{0.0f, 14.0f, -14.0f};
inline constexpr glm::vec3 DefaultCameraTarget{0.0f, 0.0f, 0.0f};

// The camera the renderer draws through: the first active object, depth
// first in scene order, with an enabled Camera; null when there is none.
SceneObject* FindSceneCamera(const Scene& scene);

// The view of that camera (or of the default pose) for a viewport of `size`,
// as the renderer builds it: UI that follows world objects projects with it.
CameraView SceneCameraView(const Scene& scene, glm::vec2 size);

// The scene's camera, made when there is none: a root object "Main Camera"
// with a Camera of the default lens at the default pose. A level whose
// template brings no camera calls this so that game code (and the UI) finds
// one, and the picture stays what the renderer's default showed.
Camera& EnsureCamera(Scene& scene);

}  // namespace Engine

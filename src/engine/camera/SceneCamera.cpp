/*
 * Finds the camera a scene is seen through, and falls back to one default pose when there is none.
 * The view and the created camera share that search and that pose, so creating the camera does not
 * move the picture.
 */
#include "engine/camera/SceneCamera.h"

#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

SceneObject* FindIn(SceneObject& object) {
    // An inactive object ends its whole branch: its children are not searched.
    if (!object.IsActiveInHierarchy()) return nullptr;
    if (const auto* camera = object.GetComponent<Camera>(); camera && camera->IsEnabled()) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* found = FindIn(object.Child(i))) return found;
    }
    return nullptr;
}

glm::quat DefaultCameraRotation() { return LookRotation(DefaultCameraTarget - DefaultCameraPosition); }

}  // namespace

SceneObject* FindSceneCamera(const Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (auto* found = FindIn(scene.Root(i))) return found;
    }
    return nullptr;
}

CameraView SceneCameraView(const Scene& scene, glm::vec2 size) {
    // A viewport without height counts as square, which avoids dividing by zero.
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    if (const SceneObject* object = FindSceneCamera(scene)) {
        return MakeCameraView(*object, object->GetComponent<Camera>()->Lens(), aspect);
    }
    return MakeCameraView(DefaultCameraPosition, DefaultCameraRotation(), CameraLens{}, aspect);
}

Camera& EnsureCamera(Scene& scene) {
    // A disabled or inactive camera is not found, so a new one is created beside it.
    if (SceneObject* object = FindSceneCamera(scene)) return *object->GetComponent<Camera>();
    SceneObject& object = scene.CreateObject("Main Camera");
    object.SetPosition(DefaultCameraPosition);
    object.SetRotation(DefaultCameraRotation());
    return object.AddComponent<Camera>();
}

}  // namespace Engine

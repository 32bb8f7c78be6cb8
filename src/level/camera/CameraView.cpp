#include "level/camera/CameraView.h"

#include "engine/camera/FollowCameraRig.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

void CameraView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    if (auto* rig = Object().GetComponent<Engine::FollowCameraRig>()) _virtualCamera = Object().HandleOf(*rig);
    Object().TieToLifetime(_ctx.Target->Subscribe([this](const Engine::ObjectHandle& target) { SetTarget(target); }));
}

void CameraView::SetTarget(const Engine::ObjectHandle& target) {
    Engine::FollowCameraRig* rig = _virtualCamera.Get();
    if (rig == nullptr) return;
    // A player appearing for the first time is cut to, not flown to from
    // wherever the template put the camera.
    const bool first = !rig->Follow().IsAlive() && target.IsAlive();
    rig->SetTarget(target);
    if (first) rig->SnapToTargets();
}

void RegisterCameraView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<CameraView>(registry, "CameraView");
}

}  // namespace Tidewren

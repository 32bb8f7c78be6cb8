#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"

namespace Engine {
class FollowCameraRig;
}

namespace Tidewren {

// On the camera template, beside its follow rig: keeps the rig's follow and
// look-at targets on the camera target for as long as its object lives. The
// framing (offset, angle, damping) is the rig's, authored on the template.
class CameraView final : public Engine::Component {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* Target;
    };

    // Without a rig on its object the view follows nothing.
    void SetCtx(const Ctx& ctx);
    Engine::FollowCameraRig* Rig() const { return _virtualCamera.Get(); }

private:
    void SetTarget(const Engine::ObjectHandle& target);

    Ctx _ctx{};
    Engine::ComponentHandle<Engine::FollowCameraRig> _virtualCamera;
};

// "CameraView" (no parameters).
void RegisterCameraView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

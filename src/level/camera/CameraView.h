#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "level/camera/CameraReveals.h"

namespace Engine {
class FollowCameraRig;
}

namespace Tidewren {

// On the camera template, beside its follow rig: keeps the rig's follow and
// look-at targets on the camera target for as long as its object lives, and
// takes the camera to each place it is asked to show (see CameraReveals).
// The framing (offset, angle, damping) is the rig's, authored on the
// template; the visits' timing is this view's.
class CameraView final : public Engine::Component {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* Target;
        Tools::IReadOnlyReactiveEvent<glm::vec3>* RevealPlace;
        // Without Tweens the camera shows no place.
        const Tools::EngineServices* Services;
    };

    explicit CameraView(CameraRevealSettings reveals = {}) : _revealSettings(reveals) {}

    // Without a rig on its object the view follows nothing and shows nothing.
    void SetCtx(const Ctx& ctx);
    Engine::FollowCameraRig* Rig() const { return _virtualCamera.Get(); }
    // Null until bound, or without a rig or tweens.
    const CameraReveals* Reveals() const { return _reveals.get(); }

private:
    void SetTarget(const Engine::ObjectHandle& target);

    CameraRevealSettings _revealSettings;
    Ctx _ctx{};
    Engine::ComponentHandle<Engine::FollowCameraRig> _virtualCamera;
    std::unique_ptr<CameraReveals> _reveals;
};

// "CameraView" with parameters revealGlide, revealHold, revealReturn
// (seconds, 0 to 5) and revealZoom (0.25 to 4); defaults in
// CameraRevealSettings.
void RegisterCameraView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

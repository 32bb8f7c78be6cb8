#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"

namespace Tidewren {

// Points the camera's target at whatever the level's player transform holds,
// from the start (empty) to the player's view once it exists.
class CameraPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::ReactiveProperty<Engine::ObjectHandle>* CameraTarget;
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
    };

    explicit CameraPM(Ctx ctx);

private:
    void SetTarget(const Engine::ObjectHandle& target) { _ctx.CameraTarget->SetValue(target); }

    Ctx _ctx;
};

}  // namespace Tidewren

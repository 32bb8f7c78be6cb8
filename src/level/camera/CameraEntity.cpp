#include "level/camera/CameraEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"

namespace Tidewren {

CameraEntity::CameraEntity(Ctx ctx)
    : _ctx(ctx), _cameraTarget(AddForDisposal<Engine::ReactiveProperty<Engine::ObjectHandle>>()) {
    CreatePM();
}

void CameraEntity::CreatePM() { AddForDisposal<CameraPM>(CameraPM::Ctx{_cameraTarget, _ctx.PlayerTransform}); }

Engine::Task<void> CameraEntity::InitializeAsync() { co_await CreateViewAsync(); }

Engine::Task<void> CameraEntity::CreateViewAsync() {
    if (_ctx.Content->CameraPrefabRef.Path.empty()) co_return;  // no template named: no view
    std::shared_ptr<const Engine::ObjectTemplate> camera =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, _ctx.Content->CameraPrefabRef.Path);
    if (!camera) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*camera);
    auto* view = object.GetComponent<CameraView>();
    if (view == nullptr) view = &object.AddComponent<CameraView>();
    _view = object.HandleOf(*view);
    view->SetCtx({_cameraTarget});
}

void CameraEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (CameraView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren

/*
 * Joins the camera's PM to its view through two channels owned here: the target to follow and the
 * places to show. The PM writes to them from the constructor on, and InitializeAsync later creates
 * the view that reads them. The target is a property, so one set before the view exists is still
 * there when it is bound.
 */
#include "level/camera/CameraEntity.h"

#include "content/ContentProvider.h"

namespace Tidewren {

CameraEntity::CameraEntity(Ctx ctx)
    : _ctx(ctx),
      _cameraTarget(AddForDisposal<Engine::ReactiveProperty<Engine::ObjectHandle>>()),
      _revealPlace(AddForDisposal<Tools::ReactiveEvent<glm::vec3>>()) {
    // Run in the body, after the initializer list has made the two channels whose pointers the PM
    // takes.
    CreatePM();
}

void CameraEntity::CreatePM() {
    AddForDisposal<CameraPM>(CameraPM::Ctx{.CameraTarget = _cameraTarget,
                                           .RevealPlace = _revealPlace,
                                           .PlayerTransform = _ctx.PlayerTransform,
                                           .OnLevelLoaded = _ctx.OnLevelLoaded,
                                           .OnZoneUnlocked = _ctx.OnZoneUnlocked,
                                           .OnShipShown = _ctx.OnShipShown,
                                           .ShipConfigData = _ctx.ShipConfigData});
}

Engine::Task<void> CameraEntity::InitializeAsync() { co_await CreateViewAsync(); }

Engine::Task<void> CameraEntity::CreateViewAsync() {
    const Tools::Placement placement{.Template = _ctx.Content->CameraPrefabRef.Path};
    CameraView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    // With no view the channels simply have no reader here, and the PM keeps writing to them.
    if (view == nullptr) co_return;
    view->SetCtx({.Target = _cameraTarget, .RevealPlace = _revealPlace, .Services = _ctx.Services});
}

void CameraEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

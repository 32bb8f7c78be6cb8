#include "level/crystal/CrystalEntity.h"

#include "engine/scene/SceneObject.h"
#include "level/crystal/CrystalPM.h"

namespace Tidewren {

CrystalEntity::CrystalEntity(Ctx ctx)
    : _ctx(ctx),
      _onPickedUp(AddForDisposal<Tools::ReactiveTrigger>()),
      _interactivity(AddForDisposal<Engine::ReactiveProperty<bool>>(false)) {
    CreateView();
    CreatePM();
}

void CrystalEntity::CreateView() {
    CrystalView* view =
        _view.Place(*_ctx.Services->Instantiator, *_ctx.CrystalTemplate, {.Parent = Tools::Under(_ctx.Parent)});
    if (view == nullptr) return;
    view->SetCtx({.OnPickedUp = _onPickedUp,
                  .Interactivity = _interactivity,
                  .TargetPosition = _ctx.TargetPosition,
                  .CrystalGenerationSpawnPower = _ctx.CrystalGenerationSpawnPower,
                  .CrystalGenerationSpawnDuration = _ctx.CrystalGenerationSpawnDuration,
                  .Services = _ctx.Services});
}

void CrystalEntity::CreatePM() {
    AddForDisposal<CrystalPM>(CrystalPM::Ctx{.OnPickedUp = _onPickedUp,
                                             .Interactivity = _interactivity,
                                             .CrystalGenerationSpawnDuration = _ctx.CrystalGenerationSpawnDuration,
                                             .Services = _ctx.Services});
}

bool CrystalEntity::IsCollectable() const {
    const CrystalView* view = View();
    return view != nullptr && _interactivity->Value() && !view->WasPickedUp();
}

void CrystalEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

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
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*_ctx.CrystalTemplate, _ctx.Parent);
    auto* view = object.GetComponent<CrystalView>();
    if (view == nullptr) view = &object.AddComponent<CrystalView>(CrystalView::Settings{});
    _view = object.HandleOf(*view);
    view->SetCtx({_onPickedUp, _interactivity, _ctx.TargetPosition, _ctx.CrystalGenerationSpawnPower,
                  _ctx.CrystalGenerationSpawnDuration, _ctx.Tweens});
}

void CrystalEntity::CreatePM() {
    AddForDisposal<CrystalPM>(
        CrystalPM::Ctx{_onPickedUp, _interactivity, _ctx.CrystalGenerationSpawnDuration, _ctx.Scheduler, _ctx.Haptics});
}

bool CrystalEntity::IsCollectable() const {
    const CrystalView* view = View();
    return view != nullptr && _interactivity->Value() && !view->WasPickedUp();
}

void CrystalEntity::OnDispose() {
    if (CrystalView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren

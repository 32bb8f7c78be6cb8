/*
 * Ties a crystal's view to its logic through two shared members: a pick-up trigger, which the view
 * fires, and an interactivity flag, which the logic sets and the view's collider follows. The
 * constructor builds the view, then the logic, and launches last. Relaunch and PutAway go through
 * the logic first and the view second, so the flag is already false when the object changes.
 */
#include "level/crystal/CrystalEntity.h"

#include "engine/scene/SceneObject.h"

namespace Tidewren {

CrystalEntity::CrystalEntity(Ctx ctx)
    : _ctx(ctx),
      _onPickedUp(AddForDisposal<Tools::ReactiveTrigger>()),
      _interactivity(AddForDisposal<Engine::ReactiveProperty<bool>>(false)) {
    CreateView();
    CreatePM();
    if (CrystalView* view = View()) {
        // No parent is passed because the object was placed under it in CreateView, and a first
        // launch does not move it.
        view->Start(nullptr, {.TargetPosition = _ctx.TargetPosition,
                              .CrystalGenerationSpawnPower = _ctx.CrystalGenerationSpawnPower,
                              .CrystalGenerationSpawnDuration = _ctx.CrystalGenerationSpawnDuration});
    }
}

void CrystalEntity::CreateView() {
    CrystalView* view =
        _view.Place(*_ctx.Services->Instantiator, *_ctx.CrystalTemplate, {.Parent = Tools::Under(_ctx.Parent)});
    if (view == nullptr) return;
    view->SetCtx({.OnPickedUp = _onPickedUp, .Interactivity = _interactivity, .Services = _ctx.Services});
}

void CrystalEntity::CreatePM() {
    _pm = AddForDisposal<CrystalPM>(CrystalPM::Ctx{.OnPickedUp = _onPickedUp,
                                             .Interactivity = _interactivity,
                                             .CrystalGenerationSpawnDuration = _ctx.CrystalGenerationSpawnDuration,
                                             .Services = _ctx.Services});
}

bool CrystalEntity::IsOut() const {
    const CrystalView* view = View();
    return view != nullptr && !view->WasPickedUp();
}

// Both halves are needed: a pick-up leaves the flag true, so the flag alone would still report a
// parked crystal.
bool CrystalEntity::IsCollectable() const { return IsOut() && _interactivity->Value(); }

bool CrystalEntity::IsReusable() const {
    const CrystalView* view = View();
    return !IsDisposed() && view != nullptr && view->IsReusable();
}

// Not collectable before the object is back in play, so that its collider
// comes back switched off.
bool CrystalEntity::Relaunch(Engine::SceneObject& parent, const glm::vec3& targetPosition, float power,
                             double seconds) {
    if (!IsReusable()) return false;
    _pm->Relaunch(seconds);
    return View()->Start(&parent, {.TargetPosition = targetPosition,
                                   .CrystalGenerationSpawnPower = power,
                                   .CrystalGenerationSpawnDuration = seconds});
}

bool CrystalEntity::PutAway() {
    CrystalView* view = View();
    if (IsDisposed() || view == nullptr) return false;
    // Cancels the landing first; otherwise its timer could switch the flag on while the crystal
    // lies parked. The view ignores the call if it was picked up already.
    _pm->PutAway();
    view->PutAway();
    return true;
}

void CrystalEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

/*
 * Times when a crystal becomes collectable and answers its pick-up with a pulse. The constructor's
 * own Relaunch starts the first wait.
 */
#include "level/crystal/CrystalPM.h"

namespace Tidewren {

CrystalPM::CrystalPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnPickedUp->Subscribe([this] { OnPickedUp(); }));
    Relaunch(_ctx.CrystalGenerationSpawnDuration);
}

void CrystalPM::Relaunch(double seconds) {
    if (IsDisposed()) return;
    _ctx.Interactivity->SetValue(false);
    _landing = _ctx.Services->Scheduler->After(seconds, [this] { _ctx.Interactivity->SetValue(true); });
}

void CrystalPM::PutAway() {
    _landing.Dispose();
    // The timer is dropped even after disposal, but the entity's shared flag is written only
    // before it.
    if (!IsDisposed()) _ctx.Interactivity->SetValue(false);
}

void CrystalPM::OnPickedUp() { PlayCrystalPickedUpVibration(); }

void CrystalPM::PlayCrystalPickedUpVibration() {
    if (_ctx.Services->Haptics != nullptr) _ctx.Services->Haptics->LightImpact();
}

}  // namespace Tidewren

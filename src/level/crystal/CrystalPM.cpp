#include "level/crystal/CrystalPM.h"

namespace Tidewren {

CrystalPM::CrystalPM(Ctx ctx) : _ctx(ctx) {
    _ctx.Interactivity->SetValue(false);
    AddForDisposal(_ctx.OnPickedUp->Subscribe([this] { OnPickedUp(); }));
    AddForDisposal(_ctx.Services->Scheduler->After(_ctx.CrystalGenerationSpawnDuration,
                                         [this] { _ctx.Interactivity->SetValue(true); }));
}

void CrystalPM::OnPickedUp() { PlayCrystalPickedUpVibration(); }

void CrystalPM::PlayCrystalPickedUpVibration() {
    if (_ctx.Services->Haptics != nullptr) _ctx.Services->Haptics->LightImpact();
}

}  // namespace Tidewren

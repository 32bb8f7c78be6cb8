/*
 * Ties one haptic pulse to each of two resource events; without a haptics service it subscribes to
 * neither, so the callbacks need no check.
 */
#include "level/player/PlayerVibrationPM.h"

namespace Tidewren {

PlayerVibrationPM::PlayerVibrationPM(Ctx ctx) : _ctx(ctx) {
    if (_ctx.Services->Haptics == nullptr) return;
    AddForDisposal(_ctx.OnResourceTransferComplete->SubscribeWithSkip(
        [this](const ResourceType&) { _ctx.Services->Haptics->LightImpact(); }));
    AddForDisposal(
        _ctx.OnResourceSwamped->SubscribeWithSkip([this](const ResourceType&) { _ctx.Services->Haptics->Success(); }));
}

}  // namespace Tidewren

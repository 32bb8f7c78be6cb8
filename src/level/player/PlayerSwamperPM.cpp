/*
 * Raises the swamping flag whenever a target is accepted and lowers it by a timer that each
 * accepted target starts anew.
 */
#include "level/player/PlayerSwamperPM.h"

namespace Tidewren {

PlayerSwamperPM::PlayerSwamperPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnSwamperTargetDetected->SubscribeWithSkip(
        [this](ISwampTarget* const& target) { OnSwampTargetDetected(target); }));
}

void PlayerSwamperPM::OnSwampTargetDetected(ISwampTarget* target) {
    if (target == nullptr || target->Swamped()) return;
    target->ApplySwamp();
    _ctx.SwampingInProgress->SetValue(true);
    // With a search interval of 0.25 s the flag lasts 0.5 s, so it stays up between successive
    // hits.
    _dropSwampingInProgressTimer = _ctx.Services->Scheduler->After(
        2.0 * _ctx.SwampSearchInterval, [this] { _ctx.SwampingInProgress->SetValue(false); });
}

}  // namespace Tidewren

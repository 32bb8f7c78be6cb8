/*
 * Passes the player's transform on as the camera's target and turns opened zones and the ship's
 * coming into places to show.
 */
#include "level/camera/CameraPM.h"

namespace Tidewren {

CameraPM::CameraPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.PlayerTransform->Subscribe([this](const Engine::ObjectHandle& player) { SetTarget(player); }));
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] { _levelLoaded = true; }));
    AddForDisposal(_ctx.OnZoneUnlocked->SubscribeWithSkip([this](const ZoneConfigData* const& zone) { ShowZone(zone); }));
    AddForDisposal(_ctx.OnShipShown->Subscribe([this] { ShowShip(); }));
}

void CameraPM::ShowZone(const ZoneConfigData* zone) {
    // A zone announced before the load is dropped, not kept for later, so loading a save with open
    // zones starts no tour of them.
    if (!_levelLoaded || zone == nullptr || zone->LastZone) return;
    _ctx.RevealPlace->Invoke(zone->Position);
}

void CameraPM::ShowShip() {
    if (_levelLoaded && _ctx.ShipConfigData != nullptr) _ctx.RevealPlace->Invoke(_ctx.ShipConfigData->Position);
}

}  // namespace Tidewren

/*
 * Listens for the last zone's opening and splits it into two signals: the ship is there, and the
 * ship arrives.
 */
#include "level/ship/ShipPM.h"

#include "engine/haptics/IHaptics.h"

namespace Tidewren {

ShipPM::ShipPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] { _levelLoaded = true; }));
    AddForDisposal(_ctx.OnZoneUnlocked->SubscribeWithSkip(
        [this](const ZoneConfigData* const& zone) { CheckForLastZoneUnlocked(zone); }));
}

void ShipPM::CheckForLastZoneUnlocked(const ZoneConfigData* zone) {
    if (zone == nullptr || !zone->LastZone) return;
    // Goes first, and on every such announcement, because the arrival moves a ship that must
    // already be visible; only the arrival is limited to once.
    _ctx.ShowShip->Invoke();
    if (!_levelLoaded || _arrived) return;
    _arrived = true;
    _ctx.PlayArrival->Invoke();
    if (_ctx.Services != nullptr && _ctx.Services->Haptics != nullptr) _ctx.Services->Haptics->Success();
}

}  // namespace Tidewren

#include "level/ship/ShipPM.h"

namespace Tidewren {

ShipPM::ShipPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnZoneUnlocked->SubscribeWithSkip(
        [this](const ZoneConfigData* const& zone) { CheckForLastZoneUnlocked(zone); }));
}

void ShipPM::CheckForLastZoneUnlocked(const ZoneConfigData* zone) {
    if (zone != nullptr && zone->LastZone) _ctx.ShowShip->Invoke();
}

}  // namespace Tidewren

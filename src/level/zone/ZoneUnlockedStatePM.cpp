/*
 * Marks the zone open before announcing it, so listeners already read Locked as false.
 */
#include "level/zone/ZoneUnlockedStatePM.h"

namespace Tidewren {

void ZoneUnlockedStatePM::Init() {
    _ctx.Locked->SetValue(false);
    RunUnlockZoneEvent();
}

void ZoneUnlockedStatePM::RunUnlockZoneEvent() {
    if (!IsDisposed()) _ctx.OnZoneUnlocked->Invoke(_ctx.ZoneConfigData);
}

}  // namespace Tidewren

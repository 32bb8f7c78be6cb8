#pragma once

#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/ZoneConfigData.h"

namespace Tidewren {

// Brings the ship when a zone marked as the last one opens; once the level
// has loaded (the zone opened in play) the ship arrives too, once, with a
// bright pulse, where before it is simply there. Announcements made before the
// ship existed are not heard; zones that started open announce themselves
// again once the level is built, so the ship still learns of them.
class ShipPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<const ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::ReactiveTrigger* ShowShip;
        Tools::ReactiveTrigger* PlayArrival;
        // Without Haptics: no pulse.
        const Tools::EngineServices* Services;
    };

    explicit ShipPM(Ctx ctx);

private:
    void CheckForLastZoneUnlocked(const ZoneConfigData* zoneConfigData);

    Ctx _ctx;
    bool _levelLoaded = false;
    bool _arrived = false;
};

}  // namespace Tidewren

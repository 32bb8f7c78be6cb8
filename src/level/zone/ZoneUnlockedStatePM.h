#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "content/ZoneConfigData.h"

namespace Tidewren {

// An open zone: shows its content and announces itself on the level's
// zone-unlocked event, which opens the zones it lists and may bring the ship.
class ZoneUnlockedStatePM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::ReactiveProperty<bool>* Locked;
        const Tidewren::ZoneConfigData* ZoneConfigData;
        Tools::ReactiveEvent<const Tidewren::ZoneConfigData*>* OnZoneUnlocked;
    };

    explicit ZoneUnlockedStatePM(Ctx ctx) : _ctx(ctx) {}

    // Opens the zone and announces it.
    void Init();
    void RunUnlockZoneEvent();
    // Announces it again, once the whole level exists.
    void Initialize() { RunUnlockZoneEvent(); }

private:
    Ctx _ctx;
};

}  // namespace Tidewren

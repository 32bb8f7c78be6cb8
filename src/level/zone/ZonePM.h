#pragma once

#include <memory>

#include "framework/EngineServices.h"
#include "engine/haptics/IHaptics.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/GameSaveData.h"
#include "content/ZoneConfigData.h"

namespace Tidewren {

// A zone's part in the level's life: starts its animation once the level
// has loaded, lists the zone among the unlocked ones in every save
// collected while it is open, and knocks (a heavy haptic) when it opens.
class ZonePM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Engine::IReadOnlyReactiveProperty<bool>* Locked;
        Tools::IReadOnlyReactiveEvent<std::shared_ptr<GameSaveData>>* CollectSaveData;
        Tools::IReadOnlyReactiveTrigger* OnThisZoneUnlocked;
        Tools::ReactiveTrigger* PlayStartAnim;
        const Tidewren::ZoneConfigData* ZoneConfigData;
        // Without Haptics: no pulses.
        const Tools::EngineServices* Services;
    };

    explicit ZonePM(Ctx ctx);

private:
    void CollectSaveData(const std::shared_ptr<GameSaveData>& gameSaveData);

    Ctx _ctx;
};

}  // namespace Tidewren

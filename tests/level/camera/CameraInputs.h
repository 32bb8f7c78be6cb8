#pragma once

#include "content/ShipConfigData.h"
#include "content/ZoneConfigData.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "level/camera/CameraEntity.h"

namespace Testing {

// What a level hands its camera, for tests that build one: the level's
// signals (raised by the test) and its ship's record.
struct CameraInputs {
    Tidewren::Tools::ReactiveTrigger OnLevelLoaded;
    Tidewren::Tools::ReactiveEvent<const Tidewren::ZoneConfigData*> OnZoneUnlocked;
    Tidewren::Tools::ReactiveTrigger OnShipShown;
    Tidewren::ShipConfigData ShipRecord;

    Tidewren::CameraEntity::Ctx For(Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* playerTransform,
                                    const Tidewren::ContentProvider* content,
                                    const Tidewren::Tools::EngineServices* services) {
        return {.PlayerTransform = playerTransform,
                .OnLevelLoaded = &OnLevelLoaded,
                .OnZoneUnlocked = &OnZoneUnlocked,
                .OnShipShown = &OnShipShown,
                .ShipConfigData = &ShipRecord,
                .Content = content,
                .Services = services};
    }
};

}  // namespace Testing

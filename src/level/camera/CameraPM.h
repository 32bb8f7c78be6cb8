#pragma once

#include <glm/vec3.hpp>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "content/ShipConfigData.h"
#include "content/ZoneConfigData.h"

namespace Tidewren {

// Points the camera's target at whatever the level's player transform holds,
// from the start (empty) to the player's view once it exists, and asks the
// camera to show the player what changes in play: each zone opened, at its
// middle, and the ship when it comes. What was open or there before the
// level finished loading is shown nothing. The zone that brings the ship is
// shown by the ship's visit, which comes with it: the ship is where the
// player goes next.
class CameraPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::ReactiveProperty<Engine::ObjectHandle>* CameraTarget;
        Tools::ReactiveEvent<glm::vec3>* RevealPlace;
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveEvent<const ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnShipShown;
        const Tidewren::ShipConfigData* ShipConfigData;
    };

    explicit CameraPM(Ctx ctx);

private:
    void SetTarget(const Engine::ObjectHandle& target) { _ctx.CameraTarget->SetValue(target); }
    void ShowZone(const ZoneConfigData* zone);
    void ShowShip();

    Ctx _ctx;
    bool _levelLoaded = false;
};

}  // namespace Tidewren

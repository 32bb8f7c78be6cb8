#pragma once

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "content/IAsyncInitializer.h"
#include "level/camera/CameraPM.h"
#include "level/camera/CameraView.h"

namespace Tidewren {

struct ContentProvider;

// The level's camera: made early, before the player exists, it starts on its
// template's pose with no target and follows the player from the moment the
// player's view publishes its transform. Once the level has loaded it shows
// the player each zone opened and the ship when it comes (see CameraPM),
// without ever taking the stick away. Without a template the level keeps
// whatever camera the scene has.
class CameraEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveEvent<const ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnShipShown;
        const Tidewren::ShipConfigData* ShipConfigData;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    explicit CameraEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    CameraView* View() const { return _view.Get(); }
    const Engine::ObjectHandle& Target() const { return _cameraTarget->Value(); }

protected:
    void OnDispose() override;

private:
    void CreatePM();
    Engine::Task<void> CreateViewAsync();

    Ctx _ctx;
    Engine::ReactiveProperty<Engine::ObjectHandle>* _cameraTarget;
    Tools::ReactiveEvent<glm::vec3>* _revealPlace;
    Tools::PlacedView<CameraView> _view;
};

}  // namespace Tidewren

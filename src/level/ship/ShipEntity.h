#pragma once

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/IAsyncInitializer.h"
#include "content/ShipConfigData.h"
#include "content/ZoneConfigData.h"
#include "level/ship/ShipView.h"

namespace Tidewren {

struct ContentProvider;

// The level's ship: placed from the level's record, hidden until the last
// zone opens (opened in play, it then rises from the water where it
// stands), and the end of the level when the player walks into it. Without its template the level
// has no ship to reach.
class ShipEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        const ContentProvider* Content;
        const Tidewren::ShipConfigData* ShipConfigData;
        Tools::ReactiveTrigger* OnPlayerApproachedShip;
        Tools::IReadOnlyReactiveEvent<const ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        // Invoked when the ship comes (the level's, for whoever shows it).
        Tools::ReactiveTrigger* ShowShip;
        const Tools::EngineServices* Services;
    };

    explicit ShipEntity(Ctx ctx) : _ctx(ctx), _playArrival(AddForDisposal<Tools::ReactiveTrigger>()) {}

    Engine::Task<void> InitializeAsync() override;
    ShipView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    void CreatePM();

    Ctx _ctx;
    Tools::ReactiveTrigger* _playArrival;
    Tools::PlacedView<ShipView> _view;
};

}  // namespace Tidewren

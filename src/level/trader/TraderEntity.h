#pragma once

#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "framework/ReactiveEvent.h"
#include "content/IAsyncInitializer.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/TraderConfigData.h"
#include "level/trader/TraderView.h"

namespace Tidewren {

struct ContentProvider;

// One trader of a zone, placed from its record under the zone's open view,
// buying the player's crystals for the level's OnResourceTraded payments.
// Without its template it has no view, hears no player and never trades
// (logged). Its object goes with the zone's, or when it is disposed.
class TraderEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        const Tidewren::TraderConfigData* TraderConfigData;
        const ContentProvider* Content;
        // The zone's open view; null: the top of the scene.
        Engine::SceneObject* ParentTransform;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourceTraded;
        const Tools::EngineServices* Services;
    };

    explicit TraderEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    TraderView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    void BindHandOverSpot(const TraderView& view);
    void CreatePM();

    Ctx _ctx;
    Tools::ReactiveEvent<IPlayer*>* _onPlayerTrigger;
    Tools::ReactiveEvent<ReceivedResourcesInfo>* _receiveResource;
    Tools::PlacedView<TraderView> _view;
};

}  // namespace Tidewren

#pragma once

#include "content/IAsyncInitializer.h"
#include "content/IRewardedTrigger.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/RewardedItemConfigData.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/SceneObject.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/PlacedView.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "level/rewarded/RewardedItemPM.h"
#include "level/rewarded/RewardedItemView.h"

namespace Tidewren {

struct ContentProvider;

// A chest of a zone, under the zone's open view: offered through the level's
// chest popup, paying coins. Without its template it has no view (it is
// never met) but keeps its timeline.
class ChestEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*>* OnRewardedAdWatched;
        Tools::IReadOnlyReactiveEvent<const RewardedItemConfigData*>* OnRewardRefused;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourceRewarded;
        const ContentProvider* Content;
        Tools::ReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* CallRewardedPopup;
        // The level's copy; its address is the chest's identity.
        const Tidewren::RewardedItemConfigData* RewardedConfigData;
        Engine::SceneObject* ParentTransform;
        const Tools::EngineServices* Services;
    };

    explicit ChestEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    RewardedItemView* View() const { return _view.Get(); }
    RewardedItemPM* PM() const { return _pm; }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    void CreatePM();

    Ctx _ctx;
    Tools::PlacedView<RewardedItemView> _view;
    Tools::ReactiveTrigger* _onPlayerTrigger;
    Engine::ReactiveProperty<bool>* _visible;
    Tools::ReactiveTrigger* _open;
    Tools::ReactiveTrigger* _onPlayerExitTrigger;
    RewardedItemPM* _pm = nullptr;
};

}  // namespace Tidewren

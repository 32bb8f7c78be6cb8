#pragma once

#include <string>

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
#include "level/rewarded/RewardedWorldSpacePopupEntity.h"

namespace Tidewren {

struct ContentProvider;

// A food cart or zoo cage of a zone: walking into it shows its own offer
// popup above it (the level goes on), a watched video pays RewardedAmount of
// its resource, walking away hides the offer. Without its template there is
// nothing to anchor the popup to, so it makes neither popup nor timeline
// (logged).
class RewardedOfferItemEntity : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*>* OnRewardedAdWatched;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourceRewarded;
        Tools::ReactiveEvent<IRewardedTrigger*>* CallRewardedAd;
        const ContentProvider* Content;
        // The level's copy; its address is the item's identity.
        const Tidewren::RewardedItemConfigData* ConfigData;
        Engine::SceneObject* ParentTransform;
        const Tools::EngineServices* Services;
    };

    Engine::Task<void> InitializeAsync() override;
    RewardedItemView* View() const { return _view.Get(); }
    // Null without a view.
    RewardedItemPM* PM() const { return _pm; }
    RewardedWorldSpacePopupEntity* Popup() const { return _popup; }

protected:
    // `adPlacement` and `kind` ("food cart") name what the item is.
    RewardedOfferItemEntity(Ctx ctx, std::string adPlacement, std::string kind);
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    RewardedWorldSpacePopupEntity* CreateRewardedPopup();
    void CreatePM();

    Ctx _ctx;
    std::string _adPlacement;
    std::string _kind;
    Tools::PlacedView<RewardedItemView> _view;
    Tools::ReactiveTrigger* _onPlayerTrigger;
    Tools::ReactiveTrigger* _onPlayerExitTrigger;
    Engine::ReactiveProperty<bool>* _visible;
    Tools::ReactiveTrigger* _hidePopup;
    Tools::ReactiveTrigger* _open;
    Tools::ReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* _callRewardedPopup;
    RewardedWorldSpacePopupEntity* _popup = nullptr;
    RewardedItemPM* _pm = nullptr;
};

}  // namespace Tidewren

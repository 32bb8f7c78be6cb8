#pragma once

#include "content/IAsyncInitializer.h"
#include "content/IRewardedTrigger.h"
#include "content/RewardedItemConfigData.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/PlacedView.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "level/rewarded/RewardedWorldSpacePopupView.h"

namespace Tidewren {

struct ContentProvider;

// The offer popup one cart or cage owns, on the UI root. Without its template
// (or a UI root) the item has no popup and the taps it would take never come.
class RewardedWorldSpacePopupEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* CallRewardedPopup;
        Tools::IReadOnlyReactiveTrigger* HidePopup;
        Tools::ReactiveEvent<IRewardedTrigger*>* CallRewardedAd;
        const ContentProvider* Content;
        Engine::ObjectHandle AnchorTransform;
        const Tools::EngineServices* Services;
    };

    explicit RewardedWorldSpacePopupEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    RewardedWorldSpacePopupView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    void CreatePM();

    Ctx _ctx;
    Tools::PlacedView<RewardedWorldSpacePopupView> _view;
    Tools::ReactiveEvent<const RewardedItemConfigData*>* _showPopup;
    Tools::ReactiveTrigger* _showAdButtonClick;
    Engine::ReactiveProperty<bool>* _loadingIconVisible;
};

}  // namespace Tidewren

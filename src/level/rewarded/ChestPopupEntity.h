#pragma once

#include "content/IAsyncInitializer.h"
#include "content/IRewardedTrigger.h"
#include "content/RewardedItemConfigData.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/PlacedView.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "level/rewarded/ChestPopupPM.h"
#include "level/rewarded/ChestPopupView.h"

namespace Tidewren {

struct ContentProvider;

// The level's one chest popup on the UI root. Without its template (or a UI
// root) there is no way out of a paused level, so there is no popup at all:
// chests then offer nothing (logged once).
class ChestPopupEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Tools::ReactiveTrigger* OnShowChestPopup;
        Tools::ReactiveTrigger* OnHideChestPopup;
        Tools::ReactiveEvent<IRewardedTrigger*>* CallRewardedAd;
        Tools::ReactiveEvent<const RewardedItemConfigData*>* OnRewardRefused;
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* CallRewardedPopup;
        Tools::IReadOnlyReactiveTrigger* OnRewardedAdHidden;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    explicit ChestPopupEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    ChestPopupView* View() const { return _view.Get(); }
    // Null without a view.
    const ChestPopupPM* PM() const { return _pm; }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    void CreatePM();

    Ctx _ctx;
    Tools::PlacedView<ChestPopupView> _view;
    Tools::ReactiveTrigger* _showAdButtonClick;
    Tools::ReactiveTrigger* _refuseRewardButtonClick;
    Engine::ReactiveProperty<bool>* _loadingIconVisible;
    Tools::ReactiveEvent<const RewardedItemConfigData*>* _showPopup;
    Tools::ReactiveTrigger* _hidePopup;
    ChestPopupPM* _pm = nullptr;
};

}  // namespace Tidewren

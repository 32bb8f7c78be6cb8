#pragma once

#include "content/IRewardedTrigger.h"
#include "content/RewardedItemConfigData.h"
#include "engine/core/Subscription.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// A cart's or cage's own offer: shown when its item calls, a tap asks for
// the video of that item and shows the loading state for at most 5 s (the
// view ignores taps while it shows). An offer shown again ends the loading
// state. A tap before any offer asks for nothing.
class RewardedWorldSpacePopupPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::ReactiveEvent<IRewardedTrigger*>* CallRewardedAd;
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* CallRewardedPopup;
        Tools::IReadOnlyReactiveTrigger* ShowAdButtonClick;
        Tools::ReactiveEvent<const RewardedItemConfigData*>* ShowPopup;
        Engine::ReactiveProperty<bool>* LoadingIconVisible;
        const Tools::EngineServices* Services;
    };

    static constexpr double LoadingSeconds = 5.0;

    explicit RewardedWorldSpacePopupPM(Ctx ctx);

protected:
    void OnDispose() override { _loadingCancelationTimer.Dispose(); }

private:
    void ShowPopup(IRewardedTrigger* rewardedTrigger, const RewardedItemConfigData* rewardedConfigData);
    void OnShowAdButtonClick();

    Ctx _ctx;
    IRewardedTrigger* _lastRewardedTrigger = nullptr;
    Engine::Subscription _loadingCancelationTimer;
};

}  // namespace Tidewren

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

// The level's one chest popup: a chest the player walks into pauses the level
// and is offered here, its video for RewardedAmount coins or a refusal for
// BaseAmount. A show-ad tap asks for the video of the chest offered last and
// shows the loading state for at most 5 s; taps while loading do nothing.
// The popup closes (and the level resumes) on a refusal, or when the video
// it asked for itself is closed; a video another item asked for, closing
// while the popup is shut or waiting for nothing, leaves it alone.
class ChestPopupPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::ReactiveTrigger* OnShowChestPopup;
        Tools::ReactiveTrigger* OnHideChestPopup;
        Tools::ReactiveEvent<IRewardedTrigger*>* CallRewardedAd;
        Tools::ReactiveEvent<const RewardedItemConfigData*>* OnRewardRefused;
        Tools::IReadOnlyReactiveTrigger* OnRewardedAdHidden;
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* CallRewardedPopup;
        Tools::IReadOnlyReactiveTrigger* ShowAdButtonClick;
        Tools::IReadOnlyReactiveTrigger* RefuseRewardButtonClick;
        Tools::ReactiveEvent<const RewardedItemConfigData*>* ShowPopup;
        Tools::ReactiveTrigger* HidePopup;
        Engine::ReactiveProperty<bool>* LoadingIconVisible;
        const Tools::EngineServices* Services;
    };

    static constexpr double LoadingSeconds = 5.0;

    explicit ChestPopupPM(Ctx ctx);

    bool IsOpen() const { return _open; }

protected:
    void OnDispose() override { _loadingCancelationTimer.Dispose(); }

private:
    void ShowPopup(IRewardedTrigger* rewardedTrigger, const RewardedItemConfigData* rewardedConfigData);
    void OnShowAdButtonClick();
    void OnRefuseRewardButtonClick();
    void OnRewardedAdHidden();
    void ClosePopup();

    Ctx _ctx;
    IRewardedTrigger* _lastRewardedTrigger = nullptr;
    const RewardedItemConfigData* _lastRewardedConfigData = nullptr;
    bool _open = false;
    // Set by this popup's own show-ad tap, until it closes.
    bool _waitingForItsVideo = false;
    Engine::Subscription _loadingCancelationTimer;
};

}  // namespace Tidewren

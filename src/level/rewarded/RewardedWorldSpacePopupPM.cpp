/*
 * Turns an item's offer into a shown popup and a tap into a video request, remembering the last
 * trigger because the tap itself carries none.
 */
#include "level/rewarded/RewardedWorldSpacePopupPM.h"

namespace Tidewren {

RewardedWorldSpacePopupPM::RewardedWorldSpacePopupPM(Ctx ctx) : _ctx(std::move(ctx)) {
    AddForDisposal(_ctx.CallRewardedPopup->SubscribeWithSkip(
        [this](IRewardedTrigger* const& trigger, const RewardedItemConfigData* const& record) {
            ShowPopup(trigger, record);
        }));
    AddForDisposal(_ctx.ShowAdButtonClick->Subscribe([this] { OnShowAdButtonClick(); }));
}

void RewardedWorldSpacePopupPM::ShowPopup(IRewardedTrigger* rewardedTrigger,
                                          const RewardedItemConfigData* rewardedConfigData) {
    // An incomplete offer is dropped whole: the earlier trigger stays the one a tap asks for.
    if (rewardedTrigger == nullptr || rewardedConfigData == nullptr)
        return;
    // Example: tap at 0 s, offer again at 2 s, tap at 3 s. The timer due at 5 s is cancelled here,
    // so the second loading state can last until 8 s.
    _loadingCancelationTimer.Dispose();
    _lastRewardedTrigger = rewardedTrigger;
    _ctx.ShowPopup->Invoke(rewardedConfigData);
    _ctx.LoadingIconVisible->SetValue(false);
}

void RewardedWorldSpacePopupPM::OnShowAdButtonClick() {
    if (_lastRewardedTrigger == nullptr)
        return;
    _ctx.CallRewardedAd->Invoke(_lastRewardedTrigger);
    _ctx.LoadingIconVisible->SetValue(true);
    _loadingCancelationTimer =
        _ctx.Services->Scheduler->After(LoadingSeconds, [this] { _ctx.LoadingIconVisible->SetValue(false); });
}

}  // namespace Tidewren

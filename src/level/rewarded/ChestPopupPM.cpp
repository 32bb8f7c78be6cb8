/*
 * Decides when the chest popup opens, closes and shows its loading state. An offer arrives through
 * CallRewardedPopup and is remembered, and the button handlers act on that remembered trigger and
 * record. Every way of closing goes through ClosePopup.
 */
#include "level/rewarded/ChestPopupPM.h"

namespace Tidewren {

ChestPopupPM::ChestPopupPM(Ctx ctx) : _ctx(std::move(ctx)) {
    AddForDisposal(_ctx.CallRewardedPopup->SubscribeWithSkip(
        [this](IRewardedTrigger* const& trigger, const RewardedItemConfigData* const& record) {
            ShowPopup(trigger, record);
        }));
    AddForDisposal(_ctx.ShowAdButtonClick->Subscribe([this] { OnShowAdButtonClick(); }));
    AddForDisposal(_ctx.RefuseRewardButtonClick->Subscribe([this] { OnRefuseRewardButtonClick(); }));
    AddForDisposal(_ctx.OnRewardedAdHidden->Subscribe([this] { OnRewardedAdHidden(); }));
    // Hides the screen from the start; _open is still false, so OnHideChestPopup is not raised.
    ClosePopup();
}

void ChestPopupPM::ShowPopup(IRewardedTrigger* rewardedTrigger,
                             const RewardedItemConfigData* rewardedConfigData) {
    if (rewardedTrigger == nullptr || rewardedConfigData == nullptr)
        return;
    _open = true;
    // A new offer drops the wait of the one before: if chest A's video closes after chest B was
    // offered, B's popup stays open.
    _waitingForItsVideo = false;
    _ctx.OnShowChestPopup->Invoke();
    _lastRewardedTrigger = rewardedTrigger;
    _lastRewardedConfigData = rewardedConfigData;
    _ctx.ShowPopup->Invoke(rewardedConfigData);
    _ctx.LoadingIconVisible->SetValue(false);
}

void ChestPopupPM::OnShowAdButtonClick() {
    if (_ctx.LoadingIconVisible->Value() || !_open || _lastRewardedTrigger == nullptr)
        return;
    _waitingForItsVideo = true;
    _ctx.CallRewardedAd->Invoke(_lastRewardedTrigger);
    _ctx.LoadingIconVisible->SetValue(true);
    // The timeout ends only the loading state, not the wait. After a tap at 0 s the button works
    // again at 5 s, and a video closing at 8 s still closes the popup.
    _loadingCancelationTimer =
        _ctx.Services->Scheduler->After(LoadingSeconds, [this] { _ctx.LoadingIconVisible->SetValue(false); });
}

void ChestPopupPM::OnRefuseRewardButtonClick() {
    if (!_open || _lastRewardedConfigData == nullptr)
        return;
    // Closing keeps the remembered record, so it can still be sent below, after the level has been
    // told to resume.
    ClosePopup();
    _ctx.OnRewardRefused->Invoke(_lastRewardedConfigData);
}

void ChestPopupPM::OnRewardedAdHidden() {
    if (_open && _waitingForItsVideo)
        ClosePopup();
}

// The level resumes only if the popup had paused it.
void ChestPopupPM::ClosePopup() {
    if (_open)
        _ctx.OnHideChestPopup->Invoke();
    _open = false;
    _waitingForItsVideo = false;
    _ctx.HidePopup->Invoke();
    _loadingCancelationTimer.Dispose();
}

}  // namespace Tidewren

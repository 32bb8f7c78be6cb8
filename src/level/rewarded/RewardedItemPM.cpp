/*
 * Runs one rewarded item from offer to payout and back. A player entering asks for a popup; a
 * watched video or a refusal leads to Open, which starts the hiding and the cooldown, while the
 * handler that called it schedules the payment. Each stage has its own timer set, so one can be
 * cancelled without touching the others.
 */
#include "level/rewarded/RewardedItemPM.h"

namespace Tidewren {

// The timer sets read the scheduler from _ctx, so _ctx has to be declared, and thus initialised,
// before them.
RewardedItemPM::RewardedItemPM(Ctx ctx)
    : _ctx(std::move(ctx)),
      _openings(AddForDisposal<PendingTimers>(*_ctx.Services->Scheduler)),
      _rewards(AddForDisposal<PendingTimers>(*_ctx.Services->Scheduler)),
      _hiding(AddForDisposal<PendingTimers>(*_ctx.Services->Scheduler)),
      _showing(AddForDisposal<PendingTimers>(*_ctx.Services->Scheduler)) {
    AddForDisposal(_ctx.OnPlayerTrigger->Subscribe([this] { OnPlayerTrigger(); }));
    if (_ctx.OnPlayerExitTrigger != nullptr) {
        AddForDisposal(_ctx.OnPlayerExitTrigger->Subscribe([this] { OnPlayerExitTrigger(); }));
    }
    AddForDisposal(_ctx.OnRewardedAdWatched->SubscribeWithSkip(
        [this](IRewardedTrigger* const& trigger) { OnRewardedAdWatched(trigger); }));
    if (_ctx.OnRewardRefused != nullptr) {
        AddForDisposal(_ctx.OnRewardRefused->SubscribeWithSkip(
            [this](const RewardedItemConfigData* const& config) { OnAdditionalRewardRefused(config); }));
    }
    Show();
}

std::size_t RewardedItemPM::PendingTimerCount() const {
    return _openings->Count() + _rewards->Count() + _hiding->Count() + _showing->Count();
}

// Clearing _hiding matters when Cooldown is shorter than the 3.2 s of hiding. With Cooldown 3 the
// item returns at 3 s, and the pending step would make it vanish at 3.2 s. Rewards are left
// pending, so they are still paid.
void RewardedItemPM::Show() {
    _hiding->Clear();
    _ctx.Visible->SetValue(true);
    _interactable = true;
}

void RewardedItemPM::OnPlayerTrigger() {
    if (!_interactable)
        return;
    _ctx.CallRewardedPopup->Invoke(this, _ctx.RewardedConfigData);
}

void RewardedItemPM::OnPlayerExitTrigger() {
    if (_ctx.HidePopup != nullptr)
        _ctx.HidePopup->Invoke();
}

// Pays in any state: a chest opened by a refusal while its video still
// loaded opens again and pays both.
void RewardedItemPM::OnRewardedAdWatched(IRewardedTrigger* rewardedTrigger) {
    if (rewardedTrigger != this)
        return;
    if (_ctx.HidePopup != nullptr)
        _ctx.HidePopup->Invoke();
    // The reward timer starts inside the opening's callback, so the payment comes 1.0 + 1.5 = 2.5
    // s after the video was watched.
    _openings->After(OpenAfterWatched, [this] {
        Open();
        _rewards->After(RewardAfterOpen, [this] { Reward(_ctx.RewardedConfigData->RewardedAmount); });
    });
}

void RewardedItemPM::OnAdditionalRewardRefused(const RewardedItemConfigData* rewardConfig) {
    // Compares addresses, so the refusal must carry the same record pointer that this item sent
    // with its offer.
    if (rewardConfig != _ctx.RewardedConfigData)
        return;
    Open();
    _rewards->After(RewardAfterOpen, [this] { Reward(_ctx.RewardedConfigData->BaseAmount); });
}

void RewardedItemPM::Open() {
    _interactable = false;
    _ctx.Open->Invoke();
    _hiding->After(HideAfterOpen, [this] { Hide(); });
    SetShowTimer();
}

void RewardedItemPM::Hide() {
    // The second stage joins the same set as the first, so Show cancels whichever is pending.
    _hiding->After(InvisibleAfterHide, [this] { _ctx.Visible->SetValue(false); });
}

void RewardedItemPM::SetShowTimer() {
    // Counted from the opening, not from vanishing: with Cooldown 10 the item is gone at 3.2 s and
    // back at 10 s.
    _showing->After(static_cast<double>(_ctx.RewardedConfigData->Cooldown), [this] { Show(); });
}

void RewardedItemPM::Reward(std::int32_t amount) {
    _ctx.OnResourceRewarded->Invoke(
        {.ResourceType = _ctx.RewardedConfigData->ResourceType, .Amount = amount});
}

}  // namespace Tidewren

#pragma once

#include <string>

#include "content/IRewardedTrigger.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/RewardedItemConfigData.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "level/rewarded/PendingTimers.h"

namespace Tidewren {

// What chests, food carts and zoo cages share: the item offers its video when
// the player walks into it, opens 1 s after the video for it was watched
// (paying RewardedAmount 1.5 s after the opening) or at once when its chest
// offer was refused (paying BaseAmount 1.5 s later), vanishes 3.2 s after
// opening and offers itself again Cooldown seconds after opening. Items are
// told apart by identity: the item itself for a watched video, its own
// record for a refusal, never an equal copy.
class RewardedItemPM final : public Tools::BaseDisposable, public IRewardedTrigger {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnPlayerTrigger;
        // Null: the item does not care when the player leaves (chests).
        Tools::IReadOnlyReactiveTrigger* OnPlayerExitTrigger;
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*>* OnRewardedAdWatched;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourceRewarded;
        // Null: there is no refusal (carts and cages).
        Tools::IReadOnlyReactiveEvent<const RewardedItemConfigData*>* OnRewardRefused;
        Tools::ReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* CallRewardedPopup;
        // Null: the item has no popup of its own to close (chests).
        Tools::ReactiveTrigger* HidePopup;
        Engine::ReactiveProperty<bool>* Visible;
        Tools::ReactiveTrigger* Open;
        // The level's copy of the record; its address is the item's identity
        // in refusals.
        const Tidewren::RewardedItemConfigData* RewardedConfigData;
        std::string AdPlacement;
        const Tools::EngineServices* Services;
    };

    // Seconds of the item's timeline.
    static constexpr double OpenAfterWatched = 1.0;
    static constexpr double RewardAfterOpen = 1.5;
    static constexpr double HideAfterOpen = 2.0;
    static constexpr double InvisibleAfterHide = 1.2;

    explicit RewardedItemPM(Ctx ctx);

    const std::string& AdPlacement() const override { return _ctx.AdPlacement; }
    bool IsInteractable() const { return _interactable; }
    // Timers still to fire (for tests of disposal).
    std::size_t PendingTimerCount() const;

private:
    void OnPlayerTrigger();
    void OnPlayerExitTrigger();
    void OnRewardedAdWatched(IRewardedTrigger* rewardedTrigger);
    void OnAdditionalRewardRefused(const RewardedItemConfigData* rewardConfig);
    void Show();
    void Open();
    void Hide();
    void SetShowTimer();
    void Reward(std::int32_t amount);

    Ctx _ctx;
    bool _interactable = false;
    PendingTimers* _openings;
    PendingTimers* _rewards;
    // Cancelled by Show: an item offered again is never hidden by the
    // sequence of an earlier opening.
    PendingTimers* _hiding;
    PendingTimers* _showing;
};

}  // namespace Tidewren

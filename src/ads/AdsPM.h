#pragma once

#include <cstdint>
#include <memory>

#include "ads/AdNetworkFacade.h"
#include "content/GameSaveData.h"
#include "content/IRewardedTrigger.h"
#include "content/ZoneConfigData.h"
#include "engine/analytics/AnalyticsParameters.h"
#include "engine/core/Subscription.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

struct ContentProvider;

// The level's advertising: the banner from the start; interstitials on a
// timer once the first-interstitial milestone is passed (a zone opened on
// the second level, or earlier from the save); rewarded videos asked for by
// the rewarded items, each result handed back to the item that asked last;
// the milestone kept in the save; every result reported to analytics.
//
// Interstitials have one timer slot: every scheduling replaces the pending
// timer, and the slot is empty while a show is asked for, so timers never
// pile up. Notices that reach this level for an ad it did not ask for (the
// previous level's) schedule nothing before the milestone, and a rewarded
// notice without a request in this level raises and reports nothing.
class AdsPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*>* OnRewardedAdCalled;
        Tools::ReactiveEvent<IRewardedTrigger*>* OnRewardedAdWatched;
        Tools::ReactiveTrigger* OnRewardedAdOpen;
        Tools::ReactiveTrigger* OnRewardedAdHidden;
        Tools::IReadOnlyReactiveEvent<const Tidewren::ZoneConfigData*>* OnZoneUnlocked;
        std::int32_t LevelIndex;
        Tools::IReadOnlyReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>>* CollectSaveData;
        // The record read at start, on the first level only; null otherwise.
        std::shared_ptr<const Tidewren::GameSaveData> GameSaveData;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    // The zone of the second level whose opening brings the first
    // interstitial, whatever the flag.
    static constexpr std::uint64_t MilestoneZoneId = 485504266;

    explicit AdsPM(Ctx ctx);

    bool FirstInterstitialMilestoneWasPassed() const { return _firstInterstitialMilestoneWasPassed; }
    // Whether an interstitial timer is pending now.
    bool InterstitialTimerPending() const { return _interstitialTimer.IsActive(); }

protected:
    void OnDispose() override { _interstitialTimer.Dispose(); }

private:
    bool MilestoneAtStart() const;
    void OnBannerStart(bool success);
    void OnInterstitialHidden();
    void OnInterstitialFailedToDisplay();
    void OnInterstitialAvailableCheck(bool success);
    void OnInterstitialDisplay();
    void OnRewardedWatched();
    void OnRewardedAdOpen();
    void OnRewardedAdHidden();
    void OnRewardedAvailableCheck(bool success);
    void OnRewardedDisplay(bool success);
    void OnZoneUnlocked(const ZoneConfigData* zoneConfigData);
    void CollectSaveData(const std::shared_ptr<GameSaveData>& gameSaveData);
    void OnRewardedAdCalled(IRewardedTrigger* rewardedTrigger);
    void SetNextInterstitialTimer();
    void OnNextInterstitialTimerOver();
    void OnFirstInterstitialMilestoneWasPassed();
    // False (logged) for a rewarded notice with no item asked for here.
    bool HasRewardedRequest(const char* notice) const;
    void Report(const char* eventName, const char* adType, const char* placement, const char* result);
    void ReportRewarded(const char* eventName, const char* result);
    void Send(const char* eventName, const char* result);

    Ctx _ctx;
    Tidewren_Ads::AdNetworkFacade* _adNetworkFacade = nullptr;
    bool _firstInterstitialMilestoneWasPassed = false;
    IRewardedTrigger* _lastRewardedTrigger = nullptr;
    Engine::Subscription _interstitialTimer;
    bool _intervalTimerStored = false;
    bool _firstDelayPending = false;
    Engine::AnalyticsParameters _analyticsEventData;
    Engine::AnalyticsParameters _innerAnalyticsEventData;
    bool _bannerShown = false;
};

}  // namespace Tidewren

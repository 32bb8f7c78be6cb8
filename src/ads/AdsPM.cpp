/*
 * Decides when a level's interstitials are requested, passes rewarded video results on to the game
 * and reports ad events to analytics. Interstitials run as a chain of one-shot timers: a timer
 * requests one, and the hidden or failed event sets the next, once the milestone flag is true.
 * That flag comes from the save record or level index at start, or from a zone unlock in the level
 * with index 1. Rewarded events carry no item, so they are matched to the trigger remembered from
 * the last request. All reports share one event data member, refilled for each.
 */
#include "ads/AdsPM.h"

#include "content/ContentProvider.h"
#include "engine/ads/IAdSdk.h"
#include "engine/analytics/IAnalytics.h"
#include "engine/core/ILog.h"
#include "engine/loop/Scheduler.h"

namespace Tidewren {

AdsPM::AdsPM(Ctx ctx) : _ctx(std::move(ctx)) {
    // Set before the facade starts the network, since the interstitial handlers and the timer
    // check further down read this flag.
    _firstInterstitialMilestoneWasPassed = MilestoneAtStart();
    _adNetworkFacade = AddForDisposal<Tidewren_Ads::AdNetworkFacade>(
        Tidewren_Ads::AdNetworkFacade::Ctx{.AdNetworkSettings = _ctx.Content->Settings.AdNetworkSettings,
                                           .AdSdk = _ctx.Services->AdSdk,
                                           .Services = _ctx.Services});
    Tidewren_Ads::AdNetworkFacade& ads = *_adNetworkFacade;
    AddForDisposal(ads.OnBannerStart().Add([this](const bool& success) { OnBannerStart(success); }));
    AddForDisposal(ads.OnInterstitialHidden().Add([this] { OnInterstitialHidden(); }));
    AddForDisposal(ads.OnInterstitialFailedToDisplay().Add([this] { OnInterstitialFailedToDisplay(); }));
    AddForDisposal(ads.OnInterstitialAvailableCheck().Add(
        [this](const bool& ready) { OnInterstitialAvailableCheck(ready); }));
    AddForDisposal(ads.OnInterstitialDisplay().Add([this] { OnInterstitialDisplay(); }));
    AddForDisposal(ads.OnRewardedWatched().Add([this] { OnRewardedWatched(); }));
    AddForDisposal(ads.OnRewardedOpen().Add([this] { OnRewardedAdOpen(); }));
    AddForDisposal(ads.OnRewardedHidden().Add([this] { OnRewardedAdHidden(); }));
    AddForDisposal(
        ads.OnRewardedAvailableCheck().Add([this](const bool& ready) { OnRewardedAvailableCheck(ready); }));
    AddForDisposal(ads.OnRewardedDisplay().Add([this](const bool& success) { OnRewardedDisplay(success); }));
    // With the milestone already behind the player, the level opens with a full interval rather
    // than the first delay.
    if (_firstInterstitialMilestoneWasPassed)
        SetNextInterstitialTimer();
    // Only unlocks after the frame of start-up count. The subscription is
    // made through a registered handle, so a policy disposed within that
    // frame subscribes nothing.
    AddForDisposal(_ctx.Services->Scheduler->NextFrame([this] {
        if (IsDisposed())
            return;
        AddForDisposal(_ctx.OnZoneUnlocked->SubscribeWithSkip(
            [this](const ZoneConfigData* const& zone) { OnZoneUnlocked(zone); }));
    }));
    AddForDisposal(_ctx.CollectSaveData->SubscribeWithSkip(
        [this](const std::shared_ptr<GameSaveData>& record) { CollectSaveData(record); }));
    ads.ShowBanner();
    AddForDisposal(_ctx.OnRewardedAdCalled->SubscribeWithSkip(
        [this](IRewardedTrigger* const& trigger) { OnRewardedAdCalled(trigger); }));
}

// With a save record its flag counts, and any level after the first passes;
// without one (a level reached by play) the second level waits for its
// milestone and every later level has passed it.
bool AdsPM::MilestoneAtStart() const {
    // Index 1 gives true with a record and false without one. Index 0 gives true only if the
    // record holds the flag, and index 2 gives true either way.
    if (_ctx.GameSaveData != nullptr) {
        const bool saved =
            _ctx.GameSaveData->Ads && _ctx.GameSaveData->Ads->FirstInterstitialMilestoneWasPassed;
        return saved || _ctx.LevelIndex >= 1;
    }
    return _ctx.LevelIndex >= 2;
}

void AdsPM::OnZoneUnlocked(const ZoneConfigData* zoneConfigData) {
    // Only the level with index 1 can pass the milestone by play; in other levels the flag keeps
    // the value it had at start.
    if (_ctx.LevelIndex != 1 || zoneConfigData == nullptr)
        return;
    // The milestone zone starts the first delay even when the flag is already set, whereas another
    // zone does so only while it is unset.
    if (zoneConfigData->InstanceID == MilestoneZoneId) {
        OnFirstInterstitialMilestoneWasPassed();
        return;
    }
    if (!_firstInterstitialMilestoneWasPassed)
        OnFirstInterstitialMilestoneWasPassed();
}

void AdsPM::OnFirstInterstitialMilestoneWasPassed() {
    _firstInterstitialMilestoneWasPassed = true;
    // Stays true until the delay runs out or an interval timer is set; meanwhile a watched
    // rewarded video leaves the timer alone.
    _firstDelayPending = true;
    const double delay = static_cast<double>(_ctx.Content->Settings.AppAdsSettings.FirstInterstitialDelay);
    _interstitialTimer = _ctx.Services->Scheduler->After(delay, [this] {
        _interstitialTimer.Dispose();
        _firstDelayPending = false;
        _adNetworkFacade->ShowInterstitial();
    });
}

// The interval counts from the end of the last interstitial, not from its request. With an
// interval of 60, one requested at 60 and hidden at 75 is followed by a request at 135.
void AdsPM::SetNextInterstitialTimer() {
    _ctx.Services->Log->Info("Setting interstitial display timer");
    _intervalTimerStored = true;
    _firstDelayPending = false;
    const double interval = static_cast<double>(_ctx.Content->Settings.AppAdsSettings.InterstitialInterval);
    _interstitialTimer = _ctx.Services->Scheduler->After(interval, [this] { OnNextInterstitialTimerOver(); });
}

// Sets no new timer itself; the hidden or failed handler does that once the outcome is known.
void AdsPM::OnNextInterstitialTimerOver() {
    _interstitialTimer.Dispose();
    _adNetworkFacade->ShowInterstitial();
}

void AdsPM::OnInterstitialFailedToDisplay() {
    // A failure keeps the chain going just as a normal close does, with the same full interval
    // before the next attempt.
    if (_firstInterstitialMilestoneWasPassed)
        SetNextInterstitialTimer();
    Report("video_ads_started", "interstitial", "on_timer", "failed");
}

void AdsPM::OnInterstitialHidden() {
    if (_firstInterstitialMilestoneWasPassed)
        SetNextInterstitialTimer();
    Report("video_ads_watch", "interstitial", "on_timer", "watched");
}

// Only reports; the timer chain does not depend on this check.
void AdsPM::OnInterstitialAvailableCheck(bool success) {
    Report("video_ads_available", "interstitial", "on_timer", success ? "success" : "not_available");
}

void AdsPM::OnInterstitialDisplay() {
    Report("video_ads_started", "interstitial", "on_timer", "success");
}

void AdsPM::OnBannerStart(bool success) {
    // The first banner result is the one reported, success or not; later banner events in this
    // level are dropped.
    if (_bannerShown)
        return;
    _bannerShown = true;
    Report("video_ads_started", "banner", "on_game_start", success ? "success" : "not_available");
}

void AdsPM::OnRewardedAdCalled(IRewardedTrigger* rewardedTrigger) {
    if (rewardedTrigger == nullptr) {
        _ctx.Services->Log->Warning("ads: a rewarded video was asked for no item; nothing is shown");
        return;
    }
    // Stored before the request, so that events raised during ShowRewarded already find their
    // trigger. A null request returns earlier and leaves the previous trigger in place.
    _lastRewardedTrigger = rewardedTrigger;
    _adNetworkFacade->ShowRewarded();
}

// Guards every rewarded handler: ReportRewarded dereferences the trigger, and the watched handler
// passes it to the game. The notice only fills in the log text.
bool AdsPM::HasRewardedRequest(const char* notice) const {
    if (_lastRewardedTrigger != nullptr)
        return true;
    _ctx.Services->Log->Warning(std::string("ads: rewarded ") + notice +
                                " with no video asked for in this level; ignored");
    return false;
}

// A watched video postpones the next interstitial by a whole interval, once
// the interval runs in this level.
void AdsPM::OnRewardedWatched() {
    if (!HasRewardedRequest("watched"))
        return;
    _ctx.OnRewardedAdWatched->Invoke(_lastRewardedTrigger);
    // Both flags matter. After a start with the milestone passed, the interval is stored; if the
    // milestone zone then starts the first delay, a watched video must not replace that delay with
    // an interval.
    if (_intervalTimerStored && !_firstDelayPending)
        SetNextInterstitialTimer();
    ReportRewarded("video_ads_watch", "watched");
}

void AdsPM::OnRewardedAdOpen() {
    if (HasRewardedRequest("opened"))
        _ctx.OnRewardedAdOpen->Invoke();
}

void AdsPM::OnRewardedAdHidden() {
    if (HasRewardedRequest("closed"))
        _ctx.OnRewardedAdHidden->Invoke();
}

void AdsPM::OnRewardedAvailableCheck(bool success) {
    if (HasRewardedRequest("check"))
        ReportRewarded("video_ads_available", success ? "success" : "not_available");
}

void AdsPM::OnRewardedDisplay(bool success) {
    if (HasRewardedRequest("display"))
        ReportRewarded("video_ads_started", success ? "success" : "not_available");
}

void AdsPM::CollectSaveData(const std::shared_ptr<GameSaveData>& gameSaveData) {
    if (gameSaveData == nullptr)
        return;
    // Replaces the whole ads part of the record; MilestoneAtStart reads this flag back when a
    // level starts from a save.
    gameSaveData->Ads =
        AdsSaveData{.FirstInterstitialMilestoneWasPassed = _firstInterstitialMilestoneWasPassed};
}

void AdsPM::Report(const char* eventName, const char* adType, const char* placement, const char* result) {
    // Cleared first because the member is shared with the rewarded reports, whose placement is
    // nested data rather than text.
    _analyticsEventData.Clear();
    _analyticsEventData.Set("ad_type", adType);
    _analyticsEventData.Set("placement", placement);
    Send(eventName, result);
}

// Needs a non-null trigger, so callers go through HasRewardedRequest first. The item name is
// nested inside the placement entry.
void AdsPM::ReportRewarded(const char* eventName, const char* result) {
    _innerAnalyticsEventData.Clear();
    _innerAnalyticsEventData.Set("rewarded_item", _lastRewardedTrigger->AdPlacement());
    _analyticsEventData.Clear();
    _analyticsEventData.Set("ad_type", "rewarded");
    _analyticsEventData.Set("placement", _innerAnalyticsEventData);
    Send(eventName, result);
}

// "connection": whether the device reaches the internet at all.
void AdsPM::Send(const char* eventName, const char* result) {
    // Adds to the fields the caller has just filled in, so Send must come after them and must not
    // clear the data.
    _analyticsEventData.Set("result", result);
    _analyticsEventData.Set(
        "connection", _ctx.Services->AdSdk->Reachability() != Engine::InternetReachability::NotReachable);
    // Analytics is optional: without it the report is dropped and the ad logic carries on. AdSdk
    // has no such check and is needed for every report.
    if (_ctx.Services->Analytics != nullptr)
        _ctx.Services->Analytics->ReportEvent(eventName, _analyticsEventData);
}

}  // namespace Tidewren

/*
 * Passes the game's ad requests to the SDK and turns the SDK's notices into the events that
 * listeners subscribe to. Init hooks the handlers and asks for the first loads. From there
 * interstitials and rewarded videos each go round a loop of load, show, hidden or failed display,
 * and load again, with failed loads going through RetryLoad. The two kinds share that method but
 * keep separate counters and retry slots, so trouble with one does not slow the other. The banner
 * has no such loop here.
 */
#include "ads/ApplovinAdController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/ads/IAdSdk.h"
#include "engine/core/ILog.h"
#include "engine/loop/Scheduler.h"

namespace Tidewren_Ads {

// Zero or negative counts are taken as 1 and counts above 6 as 6, so the wait stays between 2 and
// 64 seconds: 3 failures give 2^3 = 8, and 9 failures give 64.
double ApplovinAdController::LoadRetryDelaySeconds(std::int32_t failedLoads) {
    return std::ldexp(1.0, std::clamp(failedLoads, 1, 6));
}

// The events exist before Init, so listeners can subscribe first. The pointers kept here do not
// own them: AddForDisposal ties their end to this object's disposal.
ApplovinAdController::ApplovinAdController(Ctx ctx)
    : _onBannerStart(AddForDisposal<AdEvent<bool>>()),
      _onInterstitialAvailableCheck(AddForDisposal<AdEvent<bool>>()),
      _onInterstitialDisplay(AddForDisposal<AdEvent<>>()),
      _onInterstitialHidden(AddForDisposal<AdEvent<>>()),
      _onInterstitialFailedToDisplay(AddForDisposal<AdEvent<>>()),
      _onRewardedDisplay(AddForDisposal<AdEvent<bool>>()),
      _onRewardedWatched(AddForDisposal<AdEvent<>>()),
      _onRewardedOpen(AddForDisposal<AdEvent<>>()),
      _onRewardedHidden(AddForDisposal<AdEvent<>>()),
      _onRewardedAvailableCheck(AddForDisposal<AdEvent<bool>>()),
      _ctx(std::move(ctx)) {
    // The other methods dereference the SDK without a check, so a null one is refused here.
    if (_ctx.AdSdk == nullptr)
        throw std::invalid_argument("ApplovinAdController needs an ad SDK");
}

void ApplovinAdController::Init() {
    if (IsDisposed())
        return;
    // A second run would add every handler again, and each notice would then raise its event
    // twice.
    if (_initCalled)
        throw std::logic_error("ApplovinAdController::Init called twice");
    _initCalled = true;
    Engine::IAdSdk& sdk = *_ctx.AdSdk;
    AddForDisposal(
        sdk.OnSdkInitialized([this](const Engine::AdSdkConfiguration&) { OnSdkInitializedEvent(); }));
    sdk.SetSdkKey(_ctx.AdNetworkSettings.ApplovinMaxSdkKey);
    sdk.Initialize();
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void ApplovinAdController::ShowBanner() {
    if (IsDisposed())
        return;
    _ctx.AdSdk->ShowBanner(_ctx.AdNetworkSettings.ApplovinBannerUnitID);
}

void ApplovinAdController::HideBanner() {
    if (IsDisposed())
        return;
    _ctx.AdSdk->HideBanner(_ctx.AdNetworkSettings.ApplovinBannerUnitID);
}

void ApplovinAdController::ShowInterstitial() {
    if (IsDisposed())
        return;
    const std::string& unit = _ctx.AdNetworkSettings.ApplovinInterstitialUnitID;
    // Asked once, so the event and the branch below agree. A miss starts no load here; that is
    // left to the load handlers and the retry.
    const bool ready = _ctx.AdSdk->IsInterstitialReady(unit);
    _onInterstitialAvailableCheck->Raise(ready);
    if (ready) {
        _ctx.AdSdk->ShowInterstitial(unit);
        // Says that the show was asked for, not that the ad is on screen: a display failure
        // reported later raises the failed event as well, for the same request.
        _onInterstitialDisplay->Raise();
    } else {
        _onInterstitialFailedToDisplay->Raise();
    }
}

void ApplovinAdController::ShowRewarded() {
    if (IsDisposed())
        return;
    const std::string& unit = _ctx.AdNetworkSettings.ApplovinRewardedUnitID;
    _onRewardedAvailableCheck->Raise(_ctx.AdSdk->IsRewardedAdReady(unit));
    // Asked for whatever the answer: the SDK answers an empty show with a
    // display failure, which loads anew.
    _ctx.AdSdk->ShowRewardedAd(unit);
}

// The retry slots are refilled over time and are not handed to AddForDisposal, so they are ended
// here; their callbacks use this object and must not outlive it.
void ApplovinAdController::OnDispose() {
    _interstitialRetry.Dispose();
    _rewardedRetry.Dispose();
}

void ApplovinAdController::InitializeBannerAds() {
    Engine::IAdSdk& sdk = *_ctx.AdSdk;
    const std::string& unit = _ctx.AdNetworkSettings.ApplovinBannerUnitID;
    sdk.CreateBanner(unit, Engine::BannerPosition::BottomCenter);
    sdk.SetBannerExtraParameter(unit, "adaptive_banner", "true");
    AddForDisposal(sdk.OnBannerLoaded([this](const Engine::AdInfo& info) { OnBannerAdLoadedEvent(info); }));
    AddForDisposal(
        sdk.OnBannerLoadFailed([this](const Engine::AdError& error) { OnBannerAdLoadFailedEvent(error); }));
}

void ApplovinAdController::InitializeInterstitialAds() {
    Engine::IAdSdk& sdk = *_ctx.AdSdk;
    AddForDisposal(
        sdk.OnInterstitialLoaded([this](const Engine::AdInfo& info) { OnInterstitialLoadedEvent(info); }));
    AddForDisposal(sdk.OnInterstitialLoadFailed(
        [this](const Engine::AdError& error) { OnInterstitialLoadFailedEvent(error); }));
    AddForDisposal(
        sdk.OnInterstitialHidden([this](const Engine::AdInfo& info) { OnInterstitialHiddenEvent(info); }));
    AddForDisposal(sdk.OnInterstitialDisplayFailed(
        [this](const Engine::AdError& error) { OnInterstitialAdFailedToDisplayEvent(error); }));
    // Comes last, once the handlers that hear its outcome are in place.
    LoadInterstitial();
}

void ApplovinAdController::InitializeRewardedAds() {
    Engine::IAdSdk& sdk = *_ctx.AdSdk;
    AddForDisposal(
        sdk.OnRewardedAdLoaded([this](const Engine::AdInfo& info) { OnRewardedAdLoadedEvent(info); }));
    AddForDisposal(sdk.OnRewardedAdLoadFailed(
        [this](const Engine::AdError& error) { OnRewardedAdLoadFailedEvent(error); }));
    AddForDisposal(
        sdk.OnRewardedAdDisplayed([this](const Engine::AdInfo& info) { OnRewardedAdDisplayedEvent(info); }));
    AddForDisposal(
        sdk.OnRewardedAdHidden([this](const Engine::AdInfo& info) { OnRewardedAdHiddenEvent(info); }));
    AddForDisposal(sdk.OnRewardedAdDisplayFailed(
        [this](const Engine::AdError& error) { OnRewardedAdFailedToDisplayEvent(error); }));
    AddForDisposal(
        sdk.OnRewardedAdReceivedReward([this](const Engine::AdReward& reward, const Engine::AdInfo& info) {
            OnRewardedAdReceivedRewardEvent(reward, info);
        }));
    LoadRewardedAd();
}

void ApplovinAdController::LoadInterstitial() {
    _ctx.AdSdk->LoadInterstitial(_ctx.AdNetworkSettings.ApplovinInterstitialUnitID);
}

void ApplovinAdController::LoadRewardedAd() {
    _ctx.AdSdk->LoadRewardedAd(_ctx.AdNetworkSettings.ApplovinRewardedUnitID);
}

// Counter, slot and load method must belong to the same ad kind. A first failure takes the counter
// from 0 to 1 and waits 2 seconds; a fifth waits 32.
void ApplovinAdController::RetryLoad(std::int32_t& failedLoads, Engine::Subscription& retry,
                                     void (ApplovinAdController::*load)()) {
    // Stops at the maximum, because signed overflow is undefined; the delay stopped growing long
    // before.
    if (failedLoads < std::numeric_limits<std::int32_t>::max())
        ++failedLoads;
    // Assigning ends a retry still pending: one per ad kind at most.
    retry = _ctx.Services->Scheduler->After(LoadRetryDelaySeconds(failedLoads), [this, &retry, load] {
        // Emptied before the load, not after, so that a failure answered at once could set a new
        // retry without losing it here.
        retry.Dispose();
        (this->*load)();
    });
}

// Only logs: Init asks for the banner and the first loads without waiting for this notice.
void ApplovinAdController::OnSdkInitializedEvent() {
    _ctx.Services->Log->Info("AppLovin SDK is initialized, start loading ads");
}

void ApplovinAdController::OnBannerAdLoadedEvent(const Engine::AdInfo& /*adInfo*/) {
    _onBannerStart->Raise(true);
}

void ApplovinAdController::OnBannerAdLoadFailedEvent(const Engine::AdError& /*errorInfo*/) {
    _onBannerStart->Raise(false);
}

void ApplovinAdController::OnInterstitialLoadedEvent(const Engine::AdInfo& /*adInfo*/) {
    _interstitialLoadRetryAttempt = 0;
    // A hidden or failed display can start a load while a retry waits; dropping the retry avoids
    // asking again once an ad is loaded.
    _interstitialRetry.Dispose();
}

void ApplovinAdController::OnInterstitialLoadFailedEvent(const Engine::AdError& /*errorInfo*/) {
    RetryLoad(_interstitialLoadRetryAttempt, _interstitialRetry, &ApplovinAdController::LoadInterstitial);
}

void ApplovinAdController::OnInterstitialHiddenEvent(const Engine::AdInfo& /*adInfo*/) {
    _onInterstitialHidden->Raise();
    LoadInterstitial();
}

void ApplovinAdController::OnInterstitialAdFailedToDisplayEvent(const Engine::AdError& /*errorInfo*/) {
    _onInterstitialFailedToDisplay->Raise();
    LoadInterstitial();
}

void ApplovinAdController::OnRewardedAdLoadedEvent(const Engine::AdInfo& /*adInfo*/) {
    _rewardedLoadRetryAttempt = 0;
    _rewardedRetry.Dispose();
}

void ApplovinAdController::OnRewardedAdLoadFailedEvent(const Engine::AdError& /*errorInfo*/) {
    RetryLoad(_rewardedLoadRetryAttempt, _rewardedRetry, &ApplovinAdController::LoadRewardedAd);
}

void ApplovinAdController::OnRewardedAdDisplayedEvent(const Engine::AdInfo& /*adInfo*/) {
    _onRewardedOpen->Raise();
}

void ApplovinAdController::OnRewardedAdHiddenEvent(const Engine::AdInfo& /*adInfo*/) {
    _onRewardedHidden->Raise();
    LoadRewardedAd();
}

// Raises no event, unlike the interstitial case; the only answer is a new load.
void ApplovinAdController::OnRewardedAdFailedToDisplayEvent(const Engine::AdError& /*errorInfo*/) {
    LoadRewardedAd();
}

// The reward's details are not passed on, and the next load waits for the hidden notice.
void ApplovinAdController::OnRewardedAdReceivedRewardEvent(const Engine::AdReward& /*reward*/,
                                                           const Engine::AdInfo& /*adInfo*/) {
    _onRewardedWatched->Raise();
}

}  // namespace Tidewren_Ads

#pragma once

#include <cstdint>

#include "ads/AdEvent.h"
#include "ads/IAdNetwork.h"
#include "content/AdNetworkSettings.h"
#include "engine/ads/AdSdkTypes.h"
#include "engine/core/Subscription.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"

namespace Engine {
class IAdSdk;
}

namespace Tidewren_Ads {

// The ad network on the AppLovin MAX mediation SDK. Init starts the SDK with
// the key, creates the banner at the bottom of the screen and loads one
// interstitial and one rewarded video; after each is used (hidden or failed
// to display) it loads one anew, and a failed load is retried after 2, 4, 8,
// 16, 32, then 64 seconds for every further failure, counted per ad kind
// until a load succeeds. Show requests check readiness first and say so.
// Nothing is raised inside Init: every SDK notice comes later.
//
// Disposing it removes every handler it gave the SDK and cancels its
// pending retries; later requests are ignored. The banner stays as it is
// (the next level's controller creates it again).
class ApplovinAdController final : public Tidewren::Tools::BaseDisposable, public IAdNetwork {
public:
    struct Ctx {
        Tidewren_Ads::AdNetworkSettings AdNetworkSettings;
        // The session's SDK; it outlives the controller.
        Engine::IAdSdk* AdSdk;
        const Tidewren::Tools::EngineServices* Services;
    };

    // The wait before retrying a load after `failedLoads` failures in a row
    // (from 1): 2 to the power min(6, failedLoads) seconds.
    static double LoadRetryDelaySeconds(std::int32_t failedLoads);

    explicit ApplovinAdController(Ctx ctx);

    void Init() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewarded() override;

    IAdEvent<bool>& OnBannerStart() override { return *_onBannerStart; }
    IAdEvent<>& OnInterstitialHidden() override { return *_onInterstitialHidden; }
    IAdEvent<>& OnInterstitialDisplay() override { return *_onInterstitialDisplay; }
    IAdEvent<>& OnInterstitialFailedToDisplay() override { return *_onInterstitialFailedToDisplay; }
    IAdEvent<bool>& OnInterstitialAvailableCheck() override { return *_onInterstitialAvailableCheck; }
    IAdEvent<bool>& OnRewardedDisplay() override { return *_onRewardedDisplay; }
    IAdEvent<>& OnRewardedWatched() override { return *_onRewardedWatched; }
    IAdEvent<>& OnRewardedOpen() override { return *_onRewardedOpen; }
    IAdEvent<>& OnRewardedHidden() override { return *_onRewardedHidden; }
    IAdEvent<bool>& OnRewardedAvailableCheck() override { return *_onRewardedAvailableCheck; }

    // Failed loads since the last successful one.
    std::int32_t InterstitialLoadRetryAttempt() const { return _interstitialLoadRetryAttempt; }
    std::int32_t RewardedLoadRetryAttempt() const { return _rewardedLoadRetryAttempt; }

protected:
    void OnDispose() override;

private:
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    // Counts the failure and (re)starts the kind's one pending retry.
    void RetryLoad(std::int32_t& failedLoads, Engine::Subscription& retry,
                   void (ApplovinAdController::*load)());

    void OnSdkInitializedEvent();
    void OnBannerAdLoadedEvent(const Engine::AdInfo& adInfo);
    void OnBannerAdLoadFailedEvent(const Engine::AdError& errorInfo);
    void OnInterstitialLoadedEvent(const Engine::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const Engine::AdError& errorInfo);
    void OnInterstitialHiddenEvent(const Engine::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const Engine::AdError& errorInfo);
    void OnRewardedAdLoadedEvent(const Engine::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const Engine::AdError& errorInfo);
    void OnRewardedAdDisplayedEvent(const Engine::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const Engine::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const Engine::AdError& errorInfo);
    void OnRewardedAdReceivedRewardEvent(const Engine::AdReward& reward, const Engine::AdInfo& adInfo);

    AdEvent<bool>* _onBannerStart;
    AdEvent<bool>* _onInterstitialAvailableCheck;
    AdEvent<>* _onInterstitialDisplay;
    AdEvent<>* _onInterstitialHidden;
    AdEvent<>* _onInterstitialFailedToDisplay;
    // Declared for the contract; this network never raises it.
    AdEvent<bool>* _onRewardedDisplay;
    AdEvent<>* _onRewardedWatched;
    AdEvent<>* _onRewardedOpen;
    AdEvent<>* _onRewardedHidden;
    AdEvent<bool>* _onRewardedAvailableCheck;
    Ctx _ctx;
    std::int32_t _interstitialLoadRetryAttempt = 0;
    std::int32_t _rewardedLoadRetryAttempt = 0;
    Engine::Subscription _interstitialRetry;
    Engine::Subscription _rewardedRetry;
    bool _initCalled = false;
};

}  // namespace Tidewren_Ads

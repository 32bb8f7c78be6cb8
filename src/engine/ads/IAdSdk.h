#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ads/AdSdkTypes.h"
#include "engine/core/Subscription.h"

namespace Engine {

// An ad-mediation SDK as the game drives it: one banner, interstitials and
// rewarded videos by ad-unit identifier, and the device's internet
// reachability. A phone build puts the vendor's SDK behind it; desktop and
// headless runs use SimulatedAdSdk.
//
// Requests return at once. Their outcome comes later as notices, always on a
// later turn of the main loop and never inside the request: subscribe a
// handler to each notice wanted and dispose the returned subscription to
// remove it. Handlers of one notice run in the order they were added. The SDK
// lives for the whole run; main thread only.
class IAdSdk {
public:
    using InitializedHandler = std::function<void(const AdSdkConfiguration&)>;
    using AdHandler = std::function<void(const AdInfo&)>;
    using AdErrorHandler = std::function<void(const AdError&)>;
    using RewardHandler = std::function<void(const AdReward&, const AdInfo&)>;

    virtual ~IAdSdk() = default;

    // Start-up. The key takes effect for the next Initialize. The SDK starts
    // once; asked again it answers with the initialised notice again.
    virtual void SetSdkKey(std::string key) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual Subscription OnSdkInitialized(InitializedHandler handler) = 0;

    // The banner loads by itself once created and reports loaded or load
    // failed, possibly more than once (creating it again loads it again).
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                         std::string_view value) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;
    virtual Subscription OnBannerLoaded(AdHandler handler) = 0;
    virtual Subscription OnBannerLoadFailed(AdErrorHandler handler) = 0;

    // Interstitials: a load ends in loaded or load failed; a show ends in
    // displayed then hidden, or in display failed (a show with nothing
    // loaded is tolerated and answered so).
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;
    virtual Subscription OnInterstitialLoaded(AdHandler handler) = 0;
    virtual Subscription OnInterstitialLoadFailed(AdErrorHandler handler) = 0;
    virtual Subscription OnInterstitialDisplayed(AdHandler handler) = 0;
    virtual Subscription OnInterstitialDisplayFailed(AdErrorHandler handler) = 0;
    virtual Subscription OnInterstitialHidden(AdHandler handler) = 0;

    // Rewarded videos: as interstitials, and a watched one reports its
    // reward before it is hidden.
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
    virtual Subscription OnRewardedAdLoaded(AdHandler handler) = 0;
    virtual Subscription OnRewardedAdLoadFailed(AdErrorHandler handler) = 0;
    virtual Subscription OnRewardedAdDisplayed(AdHandler handler) = 0;
    virtual Subscription OnRewardedAdDisplayFailed(AdErrorHandler handler) = 0;
    virtual Subscription OnRewardedAdHidden(AdHandler handler) = 0;
    virtual Subscription OnRewardedAdReceivedReward(RewardHandler handler) = 0;

    virtual InternetReachability Reachability() const = 0;
};

}  // namespace Engine

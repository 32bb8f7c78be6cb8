/*
 * Turns the notices of an ad SDK into plain text lines, so that tests can compare a whole sequence
 * of events with a list of strings. Two small factories build the handlers for the notices that
 * carry an AdInfo or an AdError, and the caller's `mark` decides what happens to each line. Tests
 * match these texts exactly or by prefix, so a changed wording breaks their expectations.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/IAdSdk.h"
#include "engine/core/Subscription.h"

namespace Testing {

// The switch has no default label, so a compiler that checks enum switches can point out a code
// added later; the "?" covers values outside the list.
inline const char* AdErrorName(Engine::AdErrorCode code) {
    switch (code) {
        case Engine::AdErrorCode::NoFill:
            return "no fill";
        case Engine::AdErrorCode::NoNetwork:
            return "no network";
        case Engine::AdErrorCode::NotInitialized:
            return "not initialized";
        case Engine::AdErrorCode::NotReady:
            return "not ready";
        case Engine::AdErrorCode::AlreadyShowing:
            return "already showing";
    }
    return "?";
}

// Subscribes to every notice of `sdk` and hands `mark` one line per notice:
// "interstitial loaded I", "rewarded display failed R (not ready)", ...
inline std::vector<Engine::Subscription> TraceAdNotices(Engine::IAdSdk& sdk,
                                                        std::function<void(std::string)> mark) {
    // The returned handler holds its own copies of `mark` and `what`, since it runs long after
    // this function has returned.
    auto ad = [mark](std::string what) {
        return [mark, what](const Engine::AdInfo& info) { mark(what + " " + info.AdUnitId); };
    };
    auto failed = [mark](std::string what) {
        return [mark, what](const Engine::AdError& error) {
            mark(what + " " + error.AdUnitId + " (" + AdErrorName(error.Code) + ")");
        };
    };
    std::vector<Engine::Subscription> subscriptions;
    subscriptions.push_back(
        sdk.OnSdkInitialized([mark](const Engine::AdSdkConfiguration&) { mark("initialized"); }));
    subscriptions.push_back(sdk.OnBannerLoaded(ad("banner loaded")));
    subscriptions.push_back(sdk.OnBannerLoadFailed(failed("banner load failed")));
    subscriptions.push_back(sdk.OnInterstitialLoaded(ad("interstitial loaded")));
    subscriptions.push_back(sdk.OnInterstitialLoadFailed(failed("interstitial load failed")));
    subscriptions.push_back(sdk.OnInterstitialDisplayed(ad("interstitial displayed")));
    subscriptions.push_back(sdk.OnInterstitialDisplayFailed(failed("interstitial display failed")));
    subscriptions.push_back(sdk.OnInterstitialHidden(ad("interstitial hidden")));
    subscriptions.push_back(sdk.OnRewardedAdLoaded(ad("rewarded loaded")));
    subscriptions.push_back(sdk.OnRewardedAdLoadFailed(failed("rewarded load failed")));
    subscriptions.push_back(sdk.OnRewardedAdDisplayed(ad("rewarded displayed")));
    subscriptions.push_back(sdk.OnRewardedAdDisplayFailed(failed("rewarded display failed")));
    subscriptions.push_back(sdk.OnRewardedAdHidden(ad("rewarded hidden")));
    subscriptions.push_back(sdk.OnRewardedAdReceivedReward(
        [mark](const Engine::AdReward&, const Engine::AdInfo& info) { mark("reward " + info.AdUnitId); }));
    // The caller must keep this vector for as long as it wants to listen: dropping the
    // subscriptions removes the handlers.
    return subscriptions;
}

}  // namespace Testing

/*
 * Gives the ad tests a simulated SDK with fixed timings, the services to run on it, and a way to
 * write ad events down with their frame. A test builds a controller or a facade from Settings,
 * attaches TraceEvents to it, advances the loop and compares the marks. The SDK runs on the loop
 * fixture's scheduler, so ads progress only as the test advances the loop.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvent.h"
#include "ads/ApplovinAdController.h"
#include "content/AdNetworkSettings.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/core/Subscription.h"
#include "framework/EngineServices.h"
#include "support/LoopFixture.h"

namespace Testing {

// The ad network on a headless simulated SDK: starting takes 0.5 s, a load
// 1 s and every load fills unless scripted; a shown ad plays 5 s and closes
// by itself. Only the log and the scheduler are among the services.
class AdsFixture : public LoopFixture {
protected:
    static constexpr const char* SdkKey = "sdk-key-kept-out-of-logs";
    static constexpr const char* BannerUnit = "banner-unit";
    static constexpr const char* InterstitialUnit = "interstitial-unit";
    static constexpr const char* RewardedUnit = "rewarded-unit";

    static Tidewren_Ads::AdNetworkSettings Settings() {
        return {.ApplovinMaxSdkKey = SdkKey,
                .ApplovinBannerUnitID = BannerUnit,
                .ApplovinInterstitialUnitID = InterstitialUnit,
                .ApplovinRewardedUnitID = RewardedUnit};
    }
    static Engine::SimulatedAdSdkSettings SdkSettings() {
        // The frame numbers the tests expect rest on these values: 5 s of showing is 300 frames at
        // 60 a second, as from @60 to @360 for a rewarded video. Changing one means working those
        // numbers out again.
        return {.InitializeSeconds = 0.5,
                .LoadSeconds = 1.0,
                .FillRate = 1.0f,
                .ShowSeconds = 5.0,
                .BannerRetrySeconds = 15.0,
                .Seed = 3};
    }

    // Takes the SDK as an argument, so a test can hand in one other than the fixture's. The caller
    // owns the controller and has to let it go before the fixture, whose Services it was given.
    std::unique_ptr<Tidewren_Ads::ApplovinAdController> MakeController(Engine::IAdSdk& sdk) {
        return std::make_unique<Tidewren_Ads::ApplovinAdController>(Tidewren_Ads::ApplovinAdController::Ctx{
            .AdNetworkSettings = Settings(), .AdSdk = &sdk, .Services = &Services});
    }

    // Marks "Name(arg)@frame" for each raise of `event`.
    Engine::Subscription TraceEvent(Tidewren_Ads::IAdEvent<bool>& event, const std::string& name) {
        // The name is captured by copy because the handler is called after this function has
        // returned, when the referenced string may be gone. A raise of true gives a mark such as
        // "OnBannerStart(true)@60".
        return event.Add([this, name](bool value) { MarkAtFrame(name + (value ? "(true)" : "(false)")); });
    }
    Engine::Subscription TraceEvent(Tidewren_Ads::IAdEvent<>& event, const std::string& name) {
        return event.Add([this, name] { MarkAtFrame(name); });
    }

    // Traces the ten events of the network or of the facade by name.
    template <class Network>
    std::vector<Engine::Subscription> TraceEvents(Network& network) {
        // Any type with these ten accessors will do, which is how one function serves both sides.
        // The handlers capture the fixture, and the returned handles are the means to remove them.
        std::vector<Engine::Subscription> traced;
        traced.push_back(TraceEvent(network.OnBannerStart(), "OnBannerStart"));
        traced.push_back(TraceEvent(network.OnInterstitialHidden(), "OnInterstitialHidden"));
        traced.push_back(TraceEvent(network.OnInterstitialDisplay(), "OnInterstitialDisplay"));
        traced.push_back(
            TraceEvent(network.OnInterstitialFailedToDisplay(), "OnInterstitialFailedToDisplay"));
        traced.push_back(TraceEvent(network.OnInterstitialAvailableCheck(), "OnInterstitialAvailableCheck"));
        traced.push_back(TraceEvent(network.OnRewardedDisplay(), "OnRewardedDisplay"));
        traced.push_back(TraceEvent(network.OnRewardedWatched(), "OnRewardedWatched"));
        traced.push_back(TraceEvent(network.OnRewardedOpen(), "OnRewardedOpen"));
        traced.push_back(TraceEvent(network.OnRewardedHidden(), "OnRewardedHidden"));
        traced.push_back(TraceEvent(network.OnRewardedAvailableCheck(), "OnRewardedAvailableCheck"));
        return traced;
    }

    double Now() const { return Loop.Time().TimeSeconds(); }

    Engine::SimulatedAdSdk Sdk{Scheduler, SdkSettings()};
    // A null entry is a service the ad tests do not provide; code under test that begins to need
    // one must have it set here.
    Tidewren::Tools::EngineServices Services{.Log = &Log,
                                             .Assets = nullptr,
                                             .Instantiator = nullptr,
                                             .Tweens = nullptr,
                                             .Scheduler = &Scheduler,
                                             .Haptics = nullptr,
                                             .Random = nullptr,
                                             .UiRoot = nullptr};
};

}  // namespace Testing

/*
 * Tests the ad facade in two settings. With a fake network the tests raise events by hand and read
 * the requests it wrote down, so forwarding is checked in both directions without any timing. With
 * the real controller on the simulated SDK they advance the loop and compare frame numbers. In
 * both, TraceEvents writes the facade's events into Trace, and the facade is disposed before the
 * fixture's members go.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvent.h"
#include "ads/AdNetworkFacade.h"
#include "ads/AdsFixture.h"
#include "ads/IAdNetwork.h"
#include "framework/BaseDisposable.h"

namespace {

using Tidewren_Ads::AdEvent;
using Tidewren_Ads::IAdEvent;

// A network the test raises events on by hand; it writes down the requests
// it gets.
class FakeAdNetwork final : public Tidewren::Tools::BaseDisposable, public Tidewren_Ads::IAdNetwork {
public:
    // Keeps a reference to the caller's list, which therefore has to outlive the network.
    explicit FakeAdNetwork(std::vector<std::string>& calls) : _calls(calls) {}

    // Writes down how many handlers are attached at this moment, so a test can tell whether the
    // facade subscribed before it started the network.
    void Init() override { _calls.push_back("Init, " + std::to_string(HandlerCount()) + " handlers on"); }
    void ShowBanner() override { _calls.push_back("ShowBanner"); }
    void HideBanner() override { _calls.push_back("HideBanner"); }
    void ShowInterstitial() override { _calls.push_back("ShowInterstitial"); }
    void ShowRewarded() override { _calls.push_back("ShowRewarded"); }

    IAdEvent<bool>& OnBannerStart() override { return BannerStart; }
    IAdEvent<>& OnInterstitialHidden() override { return InterstitialHidden; }
    IAdEvent<>& OnInterstitialDisplay() override { return InterstitialDisplay; }
    IAdEvent<>& OnInterstitialFailedToDisplay() override { return InterstitialFailedToDisplay; }
    IAdEvent<bool>& OnInterstitialAvailableCheck() override { return InterstitialAvailableCheck; }
    IAdEvent<bool>& OnRewardedDisplay() override { return RewardedDisplay; }
    IAdEvent<>& OnRewardedWatched() override { return RewardedWatched; }
    IAdEvent<>& OnRewardedOpen() override { return RewardedOpen; }
    IAdEvent<>& OnRewardedHidden() override { return RewardedHidden; }
    IAdEvent<bool>& OnRewardedAvailableCheck() override { return RewardedAvailableCheck; }

    // Sums over all ten events, so one handler on each gives 10. An event added to the interface
    // has to be added here too.
    std::size_t HandlerCount() const {
        return BannerStart.HandlerCount() + InterstitialHidden.HandlerCount() +
               InterstitialDisplay.HandlerCount() + InterstitialFailedToDisplay.HandlerCount() +
               InterstitialAvailableCheck.HandlerCount() + RewardedDisplay.HandlerCount() +
               RewardedWatched.HandlerCount() + RewardedOpen.HandlerCount() + RewardedHidden.HandlerCount() +
               RewardedAvailableCheck.HandlerCount();
    }

    AdEvent<bool> BannerStart;
    AdEvent<> InterstitialHidden;
    AdEvent<> InterstitialDisplay;
    AdEvent<> InterstitialFailedToDisplay;
    AdEvent<bool> InterstitialAvailableCheck;
    AdEvent<bool> RewardedDisplay;
    AdEvent<> RewardedWatched;
    AdEvent<> RewardedOpen;
    AdEvent<> RewardedHidden;
    AdEvent<bool> RewardedAvailableCheck;

private:
    std::vector<std::string>& _calls;
};

class AdNetworkFacadeTest : public Testing::AdsFixture {
protected:
    // Disposes while Calls and the fixture's members still exist, since the destructor body runs
    // before they are destroyed.
    ~AdNetworkFacadeTest() override { Facade.Dispose(); }

    // The facade takes ownership of the fake, so the raw pointer handed back through `network` is
    // the test's only way to raise events on it.
    static std::unique_ptr<FakeAdNetwork> MakeNetwork(std::vector<std::string>& calls,
                                                      FakeAdNetwork*& network) {
        auto made = std::make_unique<FakeAdNetwork>(calls);
        network = made.get();
        return made;
    }

    // Raises every event of the fake once, in the contract's order.
    void RaiseAll() {
        Network->BannerStart.Raise(true);
        Network->InterstitialHidden.Raise();
        Network->InterstitialDisplay.Raise();
        Network->InterstitialFailedToDisplay.Raise();
        Network->InterstitialAvailableCheck.Raise(false);
        Network->RewardedDisplay.Raise(true);
        Network->RewardedWatched.Raise();
        Network->RewardedOpen.Raise();
        Network->RewardedHidden.Raise();
        Network->RewardedAvailableCheck.Raise(false);
    }

    // The order of these members matters: Facade's initializer uses both Calls and Network. Were
    // Network declared after Facade, its own null initializer would run later and wipe out the
    // pointer that MakeNetwork stored.
    std::vector<std::string> Calls;
    FakeAdNetwork* Network = nullptr;
    Tidewren_Ads::AdNetworkFacade Facade{MakeNetwork(Calls, Network)};
};

TEST_F(AdNetworkFacadeTest, TheNetworkStartsOnceTheFacadeListensToAllTenEvents) {
    // A single entry also shows that Init is called once and already by the facade's constructor,
    // as the test itself calls nothing.
    EXPECT_EQ(Calls, (std::vector<std::string>{"Init, 10 handlers on"}));
}

TEST_F(AdNetworkFacadeTest, EachNetworkEventIsRaisedOnceAsTheFacadesOwnWithItsArgument) {
    const auto events = TraceEvents(Facade);
    RaiseAll();
    // Every mark ends in @0 because no frame has run: the facade passes events on inside the raise
    // and does not queue them. The arguments mix true and false, so a fixed value would be
    // noticed.
    EXPECT_EQ(Trace, (std::vector<std::string>{
                         "OnBannerStart(true)@0", "OnInterstitialHidden@0", "OnInterstitialDisplay@0",
                         "OnInterstitialFailedToDisplay@0", "OnInterstitialAvailableCheck(false)@0",
                         "OnRewardedDisplay(true)@0", "OnRewardedWatched@0", "OnRewardedOpen@0",
                         "OnRewardedHidden@0", "OnRewardedAvailableCheck(false)@0"}));
}

TEST_F(AdNetworkFacadeTest, AnEventNobodyListensToIsDroppedAndNotReplayedLater) {
    RaiseAll();
    const auto events = TraceEvents(Facade);
    // Running a frame gives a queued event the chance to turn up. The raise after it proves that
    // the trace was working while it stayed empty.
    Loop.RunFrames(1);
    EXPECT_TRUE(Trace.empty());
    Network->RewardedOpen.Raise();
    EXPECT_EQ(Trace, (std::vector<std::string>{"OnRewardedOpen@1"}));
}

TEST_F(AdNetworkFacadeTest, TheFourRequestsGoToTheNetworkAndNothingElseHappens) {
    const auto events = TraceEvents(Facade);
    // Drops the "Init" entry written while the facade was built, so the list holds only the four
    // requests.
    Calls.clear();
    Facade.ShowBanner();
    Facade.HideBanner();
    Facade.ShowInterstitial();
    Facade.ShowRewarded();
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"ShowBanner", "HideBanner", "ShowInterstitial", "ShowRewarded"}));
    EXPECT_TRUE(Trace.empty());
}

TEST_F(AdNetworkFacadeTest, DisposingTheFacadeDisposesTheNetworkAndEndsItsEvents) {
    const auto events = TraceEvents(Facade);
    Facade.Dispose();
    // The fake is read after the facade's disposal, so the facade must dispose its network without
    // deleting it.
    EXPECT_TRUE(Network->IsDisposed());
    // The fake's own code does not dispose its events, so they can still be raised; the empty
    // trace shows that nothing comes through the facade any more.
    RaiseAll();
    EXPECT_TRUE(Trace.empty());
}

// The facade on the real controller and the simulated SDK.
class AdNetworkFacadeOnTheSdkTest : public Testing::AdsFixture {
protected:
    ~AdNetworkFacadeOnTheSdkTest() override { Facade.Dispose(); }

    // Sdk and Services belong to the base fixture, so they are built before the facade and
    // destroyed after it.
    Tidewren_Ads::AdNetworkFacade Facade{Tidewren_Ads::AdNetworkFacade::Ctx{
        .AdNetworkSettings = Settings(), .AdSdk = &Sdk, .Services = &Services}};
    // Declared after Facade, which it subscribes to; the tracing is in place before a test runs
    // its first frame.
    std::vector<Engine::Subscription> Events = TraceEvents(Facade);
};

TEST_F(AdNetworkFacadeOnTheSdkTest, ItStartsTheControllerAndPassesAWholeRewardedVideoOn) {
    Loop.Advance(1.0);
    EXPECT_EQ(Trace, (std::vector<std::string>{"OnBannerStart(true)@60"}));
    Facade.ShowBanner();
    EXPECT_TRUE(Sdk.IsBannerShown(BannerUnit));
    // Removes the banner's mark, so the next comparison covers the rewarded video alone.
    Trace.clear();
    Facade.ShowRewarded();
    Loop.Advance(6.0);
    // One second brought the loop to frame 60, so a second is 60 frames. The check answers in the
    // frame of the request, and the 5 s of video are 300 frames: 60 + 300 = 360 for the watch,
    // with the hiding one frame later.
    EXPECT_EQ(Trace, (std::vector<std::string>{"OnRewardedAvailableCheck(true)@60", "OnRewardedOpen@61",
                                               "OnRewardedWatched@360", "OnRewardedHidden@361"}));
    EXPECT_EQ(Sdk.StartedLoadCount(RewardedUnit), 2) << "loaded anew after it closed";
}

TEST_F(AdNetworkFacadeOnTheSdkTest, DisposingItLeavesNoHandlerOnTheSdk) {
    // Without this check the zero below would also pass if the controller had never attached a
    // handler.
    EXPECT_GT(Sdk.HandlerCount(), 0u);
    Facade.Dispose();
    EXPECT_EQ(Sdk.HandlerCount(), 0u);
    // Two seconds cover the 0.5 s start and the 1 s load, so a notice still under way would have
    // shown up in the trace.
    Loop.Advance(2.0);
    EXPECT_TRUE(Trace.empty());
}

}  // namespace

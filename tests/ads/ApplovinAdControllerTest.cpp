/*
 * Exercises an ad controller against a simulated SDK on simulated time: retries of failed loads,
 * reloads after a shown ad, answers to show requests, and cleanup. The tests script the outcome of
 * coming loads, call Init, advance the loop, then compare SDK counters and the trace of raised
 * events. The loop runs 60 frames a second and a load takes one second to fill or fail, so the
 * expected times and frame numbers follow from those two figures. An outcome has to be scripted
 * before the load it is meant for starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "ads/ApplovinAdController.h"

namespace {

using Engine::LoadOutcome;
constexpr LoadOutcome Fail = LoadOutcome::Fails;
constexpr LoadOutcome Fill = LoadOutcome::Succeeds;

// A controller on the fixture's SDK, its ten events traced.
class ApplovinAdControllerTest : public Testing::AdsFixture {
protected:
    // Runs before the members are destroyed, so the event subscriptions still exist while the
    // controller is disposed. A test may have disposed it already, so Dispose has to accept a
    // second call.
    ~ApplovinAdControllerTest() override { Controller->Dispose(); }

    // The waits, in seconds, from each failed load of a unit to the next load
    // of that unit.
    struct RetryDelays {
        std::vector<double> Interstitial;
        std::vector<double> Rewarded;
    };

    // Runs a fresh controller for `seconds` on a fresh SDK whose loads go as
    // scripted per unit (then fill). An ad is shown as soon as it is loaded
    // while its unit's script has loads left, so that the unit loads again.
    RetryDelays MeasureRetryDelays(const std::vector<LoadOutcome>& interstitial,
                                   const std::vector<LoadOutcome>& rewarded, double seconds = 210.0) {
        struct Kind {
            std::size_t ScriptedLeft;
            // Delays never grows longer than FailedAt, because a load adds a delay only while a
            // failure still waits for its follow-up load.
            std::vector<double> FailedAt;
            std::vector<double> Delays;
        };
        Kind inter{interstitial.size(), {}, {}};
        Kind rew{rewarded.size(), {}, {}};
        // A separate SDK per run keeps load scripts and counts apart. The simulated clock is
        // shared and keeps going, so only differences of Now() are used.
        Engine::SimulatedAdSdk sdk{Scheduler, SdkSettings()};
        for (LoadOutcome outcome : interstitial) sdk.ScriptNextLoad(InterstitialUnit, outcome);
        for (LoadOutcome outcome : rewarded) sdk.ScriptNextLoad(RewardedUnit, outcome);
        auto controller = MakeController(sdk);

        // Declared after the counters, the SDK and the controller that the callbacks refer to, so
        // it is destroyed before them. Watching begins before Init because Init itself starts the
        // first loads.
        std::vector<Engine::Subscription> watching;
        watching.push_back(sdk.WatchLoadsStarted([&](const std::string& unit) {
            if (unit == BannerUnit)
                return;
            Kind& kind = unit == InterstitialUnit ? inter : rew;
            // The check keeps the unsigned count from wrapping on loads beyond the script, such as
            // the first load of a unit whose script is empty.
            if (kind.ScriptedLeft > 0)
                --kind.ScriptedLeft;
            // A load counts as a retry only if a failure has no delay yet, so the first load and
            // reloads after a shown ad add nothing. A failure at 1 s and a load at 3 s store 2.0.
            // Rounding to milliseconds lets the tests compare doubles exactly.
            if (kind.Delays.size() < kind.FailedAt.size()) {
                kind.Delays.push_back(std::round((Now() - kind.FailedAt.back()) * 1000.0) / 1000.0);
            }
        }));
        watching.push_back(
            sdk.OnInterstitialLoadFailed([&](const Engine::AdError&) { inter.FailedAt.push_back(Now()); }));
        watching.push_back(
            sdk.OnRewardedAdLoadFailed([&](const Engine::AdError&) { rew.FailedAt.push_back(Now()); }));
        // With the script {Fail, Fill, Fail, Fill} the second load leaves two outcomes, so its ad
        // is shown and the closing starts the third load. The fourth leaves none, so that ad stays
        // loaded and the run comes to rest.
        watching.push_back(sdk.OnInterstitialLoaded([&](const Engine::AdInfo&) {
            if (inter.ScriptedLeft > 0)
                controller->ShowInterstitial();
        }));
        watching.push_back(sdk.OnRewardedAdLoaded([&](const Engine::AdInfo&) {
            if (rew.ScriptedLeft > 0)
                controller->ShowRewarded();
        }));
        controller->Init();
        Loop.Advance(seconds);
        controller->Dispose();
        return {inter.Delays, rew.Delays};
    }

    std::unique_ptr<Tidewren_Ads::ApplovinAdController> Controller = MakeController(Sdk);
    std::vector<Engine::Subscription> Events = TraceEvents(*Controller);
};

TEST_F(ApplovinAdControllerTest, RetryDelaysDoubleFromTwoSecondsToAtMostSixtyFourAndStartOverAfterASuccess) {
    struct Case {
        const char* Name;
        std::vector<LoadOutcome> Loads;
        std::vector<double> Delays;
    };
    // The longest script takes eight one-second loads plus 190 s of waiting, 198 s in all, which
    // fits into the default run of 210 s. The second 64 pins the upper limit.
    const Case cases[] = {
        {"seven failures in a row",
         {Fail, Fail, Fail, Fail, Fail, Fail, Fail, Fill},
         {2, 4, 8, 16, 32, 64, 64}},
        {"failure, success, failure", {Fail, Fill, Fail, Fill}, {2, 2}},
        {"two failures, success, two failures", {Fail, Fail, Fill, Fail, Fail, Fill}, {2, 4, 2, 4}},
        {"no failure", {Fill, Fill}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const RetryDelays interstitial = MeasureRetryDelays(c.Loads, {});
        EXPECT_EQ(interstitial.Interstitial, c.Delays);
        EXPECT_TRUE(interstitial.Rewarded.empty());
        const RetryDelays rewarded = MeasureRetryDelays({}, c.Loads);
        EXPECT_EQ(rewarded.Rewarded, c.Delays);
        EXPECT_TRUE(rewarded.Interstitial.empty());
    }
}

TEST_F(ApplovinAdControllerTest, TheTwoKindsCountTheirFailuresApart) {
    // Rewarded goes fail, 2 s, fill, shown and reloaded, fail, 2 s, fail, 4 s, fill. The
    // interstitial failures of the same run must not lengthen those waits.
    const RetryDelays delays = MeasureRetryDelays({Fail, Fail, Fail, Fill}, {Fail, Fill, Fail, Fail, Fill});
    EXPECT_EQ(delays.Interstitial, (std::vector<double>{2, 4, 8}));
    EXPECT_EQ(delays.Rewarded, (std::vector<double>{2, 2, 4}));

    Sdk.ScriptNextLoad(InterstitialUnit, Fail);
    Sdk.ScriptNextLoad(InterstitialUnit, Fail);
    Controller->Init();
    // Loads fail at 1 s and, after the 2 s wait, at 4 s, so two failures are counted by 4.5 s. The
    // next retry starts at 8 s and fills at 9 s, within the following advance to 9.5 s.
    Loop.Advance(4.5);
    EXPECT_EQ(Controller->InterstitialLoadRetryAttempt(), 2);
    EXPECT_EQ(Controller->RewardedLoadRetryAttempt(), 0);
    Loop.Advance(5.0);
    EXPECT_EQ(Controller->InterstitialLoadRetryAttempt(), 0) << "a success resets the count";
}

TEST_F(ApplovinAdControllerTest, AClosedOrUndisplayedAdLoadsItsUnitExactlyOnceAnew) {
    struct Case {
        const char* Name;
        void (*Show)(Tidewren_Ads::ApplovinAdController& controller);
        const char* Unit;
        std::vector<std::string> Raised;  // after the show request's own checks
    };
    const Case cases[] = {
        {"interstitial closed",
         [](Tidewren_Ads::ApplovinAdController& c) { c.ShowInterstitial(); },
         InterstitialUnit,
         {"OnInterstitialHidden"}},
        {"rewarded video closed",
         [](Tidewren_Ads::ApplovinAdController& c) { c.ShowRewarded(); },
         RewardedUnit,
         {"OnRewardedOpen", "OnRewardedWatched", "OnRewardedHidden"}},
        {"interstitial failed to display (a video on screen)",
         [](Tidewren_Ads::ApplovinAdController& c) {
             // The video takes the screen first, so the interstitial cannot display although it is
             // loaded. Its failure arrives after the call has returned, which is why it appears in
             // the list.
             c.ShowRewarded();
             c.ShowInterstitial();
         },
         InterstitialUnit,
         {"OnRewardedOpen", "OnInterstitialFailedToDisplay", "OnRewardedWatched", "OnRewardedHidden"}},
        {"rewarded video failed to display (an interstitial on screen)",
         [](Tidewren_Ads::ApplovinAdController& c) {
             // The rewarded display failure raises no event of the controller; only the extra load
             // request reveals it.
             c.ShowInterstitial();
             c.ShowRewarded();
         },
         RewardedUnit,
         {"OnInterstitialHidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::SimulatedAdSdk sdk{Scheduler, SdkSettings()};
        auto controller = MakeController(sdk);
        const auto events = TraceEvents(*controller);
        controller->Init();
        Loop.Advance(1.0);
        const int before = sdk.LoadRequestCount(c.Unit);
        c.Show(*controller);
        // Drops what the show call itself raised, so the comparison covers only later events.
        Trace.clear();
        Loop.Advance(30.0);
        EXPECT_EQ(sdk.LoadRequestCount(c.Unit), before + 1);
        std::vector<std::string> raised;
        for (const auto& line : Trace) raised.push_back(line.substr(0, line.find('@')));
        EXPECT_EQ(raised, c.Raised);
        controller->Dispose();
    }
}

TEST_F(ApplovinAdControllerTest, DisposingCancelsThePendingRetriesAndRemovesEveryHandler) {
    Sdk.ScriptNextLoad(InterstitialUnit, Fail);
    Sdk.ScriptNextLoad(RewardedUnit, Fail);
    const std::size_t before = Sdk.HandlerCount();
    Controller->Init();
    EXPECT_GT(Sdk.HandlerCount(), before);
    Loop.Advance(1.5);  // both failed at 1 s, retries due at 3 s
    Controller->Dispose();
    EXPECT_EQ(Sdk.HandlerCount(), before);

    Trace.clear();
    // Far longer than the largest wait of 64 s, so a surviving retry would show up as a second
    // load request.
    Loop.Advance(200.0);
    EXPECT_EQ(Sdk.LoadRequestCount(InterstitialUnit), 1);
    EXPECT_EQ(Sdk.LoadRequestCount(RewardedUnit), 1);
    Controller->ShowInterstitial();
    Controller->ShowRewarded();
    Controller->ShowBanner();
    Loop.Advance(1.0);
    EXPECT_TRUE(Trace.empty()) << "a disposed network hears and raises nothing";
    EXPECT_EQ(Sdk.ShowRequestCount(InterstitialUnit) + Sdk.ShowRequestCount(RewardedUnit), 0);
    EXPECT_FALSE(Sdk.IsBannerShown(BannerUnit));
}

TEST_F(ApplovinAdControllerTest, AtMostOneRetryIsPendingPerKind) {
    // The first load fails at 1 s (retry due at 3 s); the show at 1.5 s finds
    // nothing, its display failure loads again, and that load fails too: the
    // one retry now waits 4 s from there.
    Sdk.ScriptNextLoad(RewardedUnit, Fail);
    // The show does not restart the count: this second failure in a row doubles the wait to 4 s.
    // Had the first retry survived, a load would also appear at frame 180.
    Sdk.ScriptNextLoad(RewardedUnit, Fail);
    std::vector<double> loads;
    const auto watch = Sdk.WatchLoadsStarted([&](const std::string& unit) {
        if (unit == RewardedUnit)
            loads.push_back(std::round(Now() * 60.0));
    });
    Controller->Init();
    Loop.Advance(1.5);
    Controller->ShowRewarded();
    Loop.Advance(30.0);
    // In frames: at start, one frame after the show, and 4 s after the
    // second failure.
    EXPECT_EQ(loads, (std::vector<double>{0, 91, 91 + 60 + 240}));
    EXPECT_EQ(Sdk.State(RewardedUnit), Engine::AdUnitState::Loaded);
}

TEST_F(ApplovinAdControllerTest, ALoadThatFillsWhileARetryIsPendingEndsTheRetry) {
    Sdk.ScriptNextLoad(RewardedUnit, Fail);
    Controller->Init();
    Loop.Advance(1.5);
    Controller->ShowRewarded();  // nothing loaded: the display failure loads again, and that fills
    // The replacement load starts at frame 91 and fills at frame 151, before the old retry falls
    // due at frame 180. A retry left pending would make a third request.
    Loop.Advance(30.0);
    EXPECT_EQ(Sdk.LoadRequestCount(RewardedUnit), 2);
    EXPECT_EQ(Controller->RewardedLoadRetryAttempt(), 0);
}

TEST_F(ApplovinAdControllerTest, InitStartsTheSdkCreatesTheBannerAndLoadsBothKindsRaisingNothingMeanwhile) {
    Controller->Init();
    EXPECT_TRUE(Trace.empty()) << "nothing is raised inside Init";
    EXPECT_EQ(Sdk.InitializeRequestCount(), 1);
    EXPECT_EQ(Sdk.BannerExtraParameter(BannerUnit, "adaptive_banner"), "true");
    EXPECT_EQ(Sdk.State(BannerUnit), Engine::AdUnitState::Loading);
    EXPECT_EQ(Sdk.State(InterstitialUnit), Engine::AdUnitState::Loading) << "without waiting for the SDK";
    EXPECT_EQ(Sdk.State(RewardedUnit), Engine::AdUnitState::Loading);

    Loop.Advance(0.5);
    EXPECT_TRUE(Sdk.IsInitialized());
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "AppLovin SDK is initialized, start loading ads"), 1);
    Loop.Advance(0.5);
    EXPECT_EQ(Trace, (std::vector<std::string>{"OnBannerStart(true)@60"}));
    EXPECT_TRUE(Sdk.IsInterstitialReady(InterstitialUnit));
    EXPECT_TRUE(Sdk.IsRewardedAdReady(RewardedUnit));
    EXPECT_FALSE(Log.Contains(SdkKey));
    EXPECT_THROW(Controller->Init(), std::logic_error);
}

TEST_F(ApplovinAdControllerTest, EveryBannerResultIsRaised) {
    Sdk.ScriptNextLoad(BannerUnit, Fail);
    Controller->Init();
    // The failure at frame 60, 15 s of waiting and a one-second load add up to frame 1020, the
    // last frame of this advance.
    Loop.Advance(17.0);
    EXPECT_EQ(Trace, (std::vector<std::string>{"OnBannerStart(false)@60", "OnBannerStart(true)@1020"}))
        << "the SDK's own retry 15 s after the failure";

    EXPECT_FALSE(Sdk.IsBannerShown(BannerUnit));
    Controller->ShowBanner();
    EXPECT_TRUE(Sdk.IsBannerShown(BannerUnit));
    Controller->HideBanner();
    EXPECT_FALSE(Sdk.IsBannerShown(BannerUnit));
}

TEST_F(ApplovinAdControllerTest, ShowRequestsAnswerWithTheReadinessCheckFirst) {
    struct Case {
        const char* Name;
        bool Loaded;
        bool Rewarded;
        std::vector<std::string> InsideTheCall;
        std::vector<std::string> Later;
    };
    const Case cases[] = {
        {"interstitial ready",
         true,
         false,
         {"OnInterstitialAvailableCheck(true)", "OnInterstitialDisplay"},
         {"OnInterstitialHidden"}},
        {"interstitial not ready",
         false,
         false,
         {"OnInterstitialAvailableCheck(false)", "OnInterstitialFailedToDisplay"},
         {}},
        {"rewarded ready",
         true,
         true,
         {"OnRewardedAvailableCheck(true)"},
         {"OnRewardedOpen", "OnRewardedWatched", "OnRewardedHidden"}},
        {"rewarded not ready", false, true, {"OnRewardedAvailableCheck(false)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::SimulatedAdSdk sdk{Scheduler, SdkSettings()};
        // The failure comes at 1 s and its retry at 3 s, so at 1.5 s the unit has nothing to show.
        if (!c.Loaded)
            sdk.ScriptNextLoad(c.Rewarded ? RewardedUnit : InterstitialUnit, Fail);
        auto controller = MakeController(sdk);
        Trace.clear();
        const auto events = TraceEvents(*controller);
        controller->Init();
        Loop.Advance(1.5);
        Trace.clear();
        const int loadsBefore = sdk.LoadRequestCount(InterstitialUnit);
        c.Rewarded ? controller->ShowRewarded() : controller->ShowInterstitial();
        std::vector<std::string> inside;
        for (const auto& line : Trace) inside.push_back(line.substr(0, line.find('@')));
        EXPECT_EQ(inside, c.InsideTheCall);
        Trace.clear();
        Loop.Advance(0.4);  // before any retry
        // Checked for the interstitial only: a rewarded show without a loaded ad fails to display
        // and so does start a load.
        if (!c.Rewarded && !c.Loaded) {
            EXPECT_EQ(sdk.LoadRequestCount(InterstitialUnit), loadsBefore) << "no load asked for here";
        }
        EXPECT_EQ(sdk.ShowRequestCount(c.Rewarded ? RewardedUnit : InterstitialUnit),
                  c.Rewarded || c.Loaded ? 1 : 0)
            << "a rewarded show is asked for whatever the answer";
        Loop.Advance(6.0);
        std::vector<std::string> later;
        for (const auto& line : Trace) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test that leaves banner events out.
            if (line.rfind("OnBannerStart", 0) != 0)
                later.push_back(line.substr(0, line.find('@')));
        }
        EXPECT_EQ(later, c.Later);
        controller->Dispose();
    }
}

}  // namespace

/*
 * Exercises the simulated ad SDK without a UI, where a shown ad closes itself when its time is
 * over. The tests send requests, advance a shared loop at 60 frames a second and compare the
 * notices, written as "text@frame", with exact lists. Most of them call Start first, which ends at
 * frame 30 with an empty trace, so expected frames count on from there. Tests that build an SDK of
 * their own run it on the same scheduler and collect its notices separately or in the fixture's
 * Trace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdSdkTrace.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "support/LoopFixture.h"

namespace {

using Engine::AdUnitState;
using Engine::LoadOutcome;

// Initialising takes 0.5 s (30 frames), a load 1 s (60 frames), a shown ad
// plays 5 s (300 frames); a failed banner tries again after 15 s.
class SimulatedAdSdkTest : public Testing::LoopFixture {
protected:
    static Engine::SimulatedAdSdkSettings Settings(std::uint64_t seed = 7) {
        return {.InitializeSeconds = 0.5,
                .LoadSeconds = 1.0,
                .FillRate = 1.0f,
                .ShowSeconds = 5.0,
                .BannerRetrySeconds = 15.0,
                .Seed = seed};
    }

    // Keyed and initialised; the trace starts empty.
    void Start(Engine::SimulatedAdSdk& sdk) {
        // The key has to come before Initialize, which refuses to start without one. Half a second
        // is exactly the initialising time, so the SDK is up when this returns.
        sdk.SetSdkKey("test-key");
        sdk.Initialize();
        Loop.Advance(0.5);
        // Clears the fixture's Trace only; a test that collects into a vector of its own must
        // clear that itself.
        Trace.clear();
    }
    void Start() { Start(Sdk); }

    static std::string At(const std::string& what, std::int64_t frame) {
        return what + "@" + std::to_string(frame);
    }

    Engine::SimulatedAdSdk Sdk{Scheduler, Settings()};
    std::vector<Engine::Subscription> Notices =
        Testing::TraceAdNotices(Sdk, [this](const std::string& line) { MarkAtFrame(line); });
};

TEST_F(SimulatedAdSdkTest, InitialisesOnceAndAnswersEveryLaterRequestOnTheNextTurn) {
    Sdk.SetSdkKey("test-key");
    Sdk.Initialize();
    // A second request during the start joins it: one notice comes, at frame 30, though both
    // requests are counted.
    Sdk.Initialize();
    EXPECT_FALSE(Sdk.IsInitialized());
    Loop.Advance(0.5);
    EXPECT_EQ(Trace, (std::vector<std::string>{"initialized@30"})) << "one start, one answer";
    EXPECT_TRUE(Sdk.IsInitialized());

    Sdk.Initialize();
    EXPECT_EQ(Trace.size(), 1u) << "not inside the request";
    Loop.RunFrames(1);
    EXPECT_EQ(Trace.back(), "initialized@31");
    EXPECT_EQ(Sdk.InitializeRequestCount(), 3);
}

TEST_F(SimulatedAdSdkTest, WithoutAKeyItRefusesToInitialise) {
    Sdk.Initialize();
    // Ten times the initialising time, so a start that was merely slow would show up.
    Loop.Advance(5.0);
    EXPECT_TRUE(Trace.empty());
    EXPECT_FALSE(Sdk.IsInitialized());
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "no SDK key"), 1);
}

TEST_F(SimulatedAdSdkTest, TheKeyIsNeverWritten) {
    Sdk.SetSdkKey("sdk-key-that-stays-secret");
    Sdk.Initialize();
    Sdk.LoadInterstitial("I");
    Loop.Advance(2.0);
    Sdk.Initialize();
    Loop.Advance(1.0);
    // Makes sure something was logged, as the check below would pass on an empty log.
    ASSERT_FALSE(Log.Entries().empty());
    EXPECT_FALSE(Log.Contains("sdk-key-that-stays-secret"));
}

TEST_F(SimulatedAdSdkTest, NoNoticeIsDeliveredInsideTheRequestThatCausesIt) {
    struct Case {
        const char* Name;
        std::function<void(Engine::SimulatedAdSdk& sdk)> Prepare;
        // A plain function pointer, so a request cannot capture anything and acts only on the SDK
        // passed to it. Prepare needs the fixture for Start and the loop, hence the std::function
        // above.
        void (*Request)(Engine::SimulatedAdSdk& sdk);
        const char* Expected;  // the start of the notice that answers, later
    };
    const Case cases[] = {
        {"first initialise", [](Engine::SimulatedAdSdk& sdk) { sdk.SetSdkKey("k"); },
         [](Engine::SimulatedAdSdk& sdk) { sdk.Initialize(); }, "initialized"},
        {"initialise again", [this](Engine::SimulatedAdSdk& sdk) { Start(sdk); },
         [](Engine::SimulatedAdSdk& sdk) { sdk.Initialize(); }, "initialized"},
        {"create banner", [this](Engine::SimulatedAdSdk& sdk) { Start(sdk); },
         [](Engine::SimulatedAdSdk& sdk) { sdk.CreateBanner("B", Engine::BannerPosition::BottomCenter); },
         "banner loaded B"},
        {"load interstitial", [this](Engine::SimulatedAdSdk& sdk) { Start(sdk); },
         [](Engine::SimulatedAdSdk& sdk) { sdk.LoadInterstitial("I"); }, "interstitial loaded I"},
        {"failing load",
         [this](Engine::SimulatedAdSdk& sdk) {
             Start(sdk);
             sdk.ScriptNextLoad("R", LoadOutcome::Fails);
         },
         [](Engine::SimulatedAdSdk& sdk) { sdk.LoadRewardedAd("R"); }, "rewarded load failed R"},
        {"show a loaded interstitial",
         [this](Engine::SimulatedAdSdk& sdk) {
             Start(sdk);
             sdk.LoadInterstitial("I");
             Loop.Advance(1.0);
         },
         [](Engine::SimulatedAdSdk& sdk) { sdk.ShowInterstitial("I"); }, "interstitial displayed I"},
        {"show with nothing loaded", [this](Engine::SimulatedAdSdk& sdk) { Start(sdk); },
         [](Engine::SimulatedAdSdk& sdk) { sdk.ShowRewardedAd("R"); }, "rewarded display failed R"},
        {"show while another shows",
         [this](Engine::SimulatedAdSdk& sdk) {
             Start(sdk);
             sdk.LoadInterstitial("I");
             sdk.LoadRewardedAd("R");
             Loop.Advance(1.0);
             sdk.ShowInterstitial("I");
             // Lets the interstitial's displayed notice arrive before `heard` is cleared;
             // otherwise it would be the first line heard, in place of the refusal.
             Loop.RunFrames(1);
         },
         [](Engine::SimulatedAdSdk& sdk) { sdk.ShowRewardedAd("R"); }, "rewarded display failed R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::SimulatedAdSdk sdk{Scheduler, Settings()};
        std::vector<std::string> heard;
        const auto handlers =
            Testing::TraceAdNotices(sdk, [&heard](const std::string& line) { heard.push_back(line); });
        c.Prepare(sdk);
        heard.clear();
        c.Request(sdk);
        EXPECT_TRUE(heard.empty()) << "first heard inside the request: "
                                   << (heard.empty() ? "" : heard.front());
        // One second covers the slowest answer in the table, a load of 60 frames.
        Loop.Advance(1.0);
        ASSERT_FALSE(heard.empty());
        // Compares only the beginning, because failure notices go on with a reason such as "(not
        // ready)".
        EXPECT_EQ(heard.front().rfind(c.Expected, 0), 0u) << heard.front();
    }
}

TEST_F(SimulatedAdSdkTest, AUnitHasOneLoadInFlightAndHoldsOneAd) {
    Start();
    Sdk.LoadInterstitial("I");
    Sdk.LoadInterstitial("I");
    EXPECT_EQ(Sdk.State("I"), AdUnitState::Loading);
    Loop.Advance(1.0);
    // The unit already holds an ad, so this starts nothing, just as the second request did while
    // the first was in flight. Two more seconds bring no further notice: three requests, one load
    // started.
    Sdk.LoadInterstitial("I");
    Loop.Advance(2.0);
    EXPECT_EQ(Trace, (std::vector<std::string>{"interstitial loaded I@90"}));
    EXPECT_EQ(Sdk.State("I"), AdUnitState::Loaded);
    EXPECT_TRUE(Sdk.IsInterstitialReady("I"));
    EXPECT_FALSE(Sdk.IsRewardedAdReady("I")) << "asked as the other kind";
    EXPECT_EQ(Sdk.LoadRequestCount("I"), 3);
    EXPECT_EQ(Sdk.StartedLoadCount("I"), 1);
}

TEST_F(SimulatedAdSdkTest, UnitsKeepTheKindTheyWereFirstUsedAs) {
    Start();
    Sdk.LoadInterstitial("I");
    // The first load made "I" an interstitial, so using it as another kind throws, for loads,
    // banners and shows alike.
    EXPECT_THROW(Sdk.LoadRewardedAd("I"), std::invalid_argument);
    EXPECT_THROW(Sdk.CreateBanner("I", Engine::BannerPosition::BottomCenter), std::invalid_argument);
    EXPECT_THROW(Sdk.ShowRewardedAd("I"), std::invalid_argument);
}

TEST_F(SimulatedAdSdkTest, TheFillRateDecidesLoadsFromTheSeed) {
    // Each load on a unit of its own, so none waits for an earlier ad to go.
    auto outcomes = [this](Engine::SimulatedAdSdk& sdk, float fillRate) {
        sdk.SetFillRate(fillRate);
        std::vector<std::string> heard;
        const auto handlers =
            Testing::TraceAdNotices(sdk, [&heard](const std::string& line) { heard.push_back(line); });
        for (int i = 0; i < 40; ++i) sdk.LoadRewardedAd("R" + std::to_string(i));
        Loop.Advance(1.0);
        std::string filled;
        // One character per notice, in the order heard: '-' for a failed load and '+' for a filled
        // one.
        for (const auto& line : heard) filled += line.find("load failed") != std::string::npos ? '-' : '+';
        return filled;
    };
    Engine::SimulatedAdSdk first{Scheduler, Settings(11)};
    Engine::SimulatedAdSdk again{Scheduler, Settings(11)};
    Engine::SimulatedAdSdk other{Scheduler, Settings(12)};
    for (auto* sdk : {&first, &again, &other}) Start(*sdk);

    const std::string half = outcomes(first, 0.5f);
    // All forty loads must have been answered, or the patterns below would not be comparable.
    ASSERT_EQ(half.size(), 40u);
    EXPECT_NE(half.find('+'), std::string::npos);
    EXPECT_NE(half.find('-'), std::string::npos);
    EXPECT_EQ(outcomes(again, 0.5f), half) << "the same seed fills the same loads";
    // Forty loads at one half allow 2^40 patterns, so two seeds are very unlikely to agree by
    // chance.
    EXPECT_NE(outcomes(other, 0.5f), half);

    Engine::SimulatedAdSdk edges{Scheduler, Settings()};
    Start(edges);
    // Zero has to come first. Both calls use the units R0 to R39, and after forty failures these
    // are free to load again; after forty fills they would hold ads, start no load and give an
    // empty string.
    EXPECT_EQ(outcomes(edges, 0.0f), std::string(40, '-'));
    EXPECT_EQ(outcomes(edges, 2.0f), std::string(40, '+')) << "clamped to 1";
}

TEST_F(SimulatedAdSdkTest, ScriptedOutcomesComeFirstInTheirOrderThenTheFillRateAndTheNetwork) {
    Start();
    Sdk.SetFillRate(0.0f);
    // Each load uses up one scripted outcome. The first fails at frame 90 with "no fill" and not
    // "no network", so the script is asked before the network.
    Sdk.ScriptNextLoad("R", LoadOutcome::Fails);
    Sdk.ScriptNextLoad("R", LoadOutcome::Succeeds);
    Sdk.SetReachability(Engine::InternetReachability::NotReachable);
    EXPECT_EQ(Sdk.Reachability(), Engine::InternetReachability::NotReachable);

    Sdk.LoadRewardedAd("R");
    Loop.Advance(1.0);
    Sdk.LoadRewardedAd("R");
    Loop.Advance(1.0);
    EXPECT_EQ(Sdk.State("R"), AdUnitState::Loaded) << "scripted: filled even offline";
    // Uses up the loaded ad, since a unit that holds one starts no new load. Six seconds take the
    // loop from frame 150 to 510, past the end of the 5 s show.
    Sdk.ShowRewardedAd("R");
    Loop.Advance(6.0);
    // The script is now empty. Offline and with a fill rate of 0, the reason given is the network;
    // once the network is back, the next load fails by the fill rate.
    Sdk.LoadRewardedAd("R");
    Loop.Advance(1.0);
    Sdk.SetReachability(Engine::InternetReachability::ViaCarrierDataNetwork);
    Sdk.LoadRewardedAd("R");
    Loop.Advance(1.0);

    std::vector<std::string> loads;
    // Keeps the load results and drops the displayed, reward and hidden lines of the show between
    // them.
    for (const auto& line : Trace) {
        if (line.find("load") != std::string::npos || line.find("loaded") != std::string::npos)
            loads.push_back(line);
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"rewarded load failed R (no fill)@90", "rewarded loaded R@150",
                                               "rewarded load failed R (no network)@570",
                                               "rewarded load failed R (no fill)@630"}));
}

TEST_F(SimulatedAdSdkTest, ALoadWaitsForTheStartAndFailsWhenNoStartWasAskedFor) {
    // Nobody called Initialize, so the load runs its full second and then fails at frame 60.
    Sdk.LoadInterstitial("never");
    Loop.Advance(1.0);
    EXPECT_EQ(Trace, (std::vector<std::string>{"interstitial load failed never (not initialized)@60"}));
    Trace.clear();

    Engine::SimulatedAdSdk sdk{Scheduler, Settings()};
    const auto handlers =
        Testing::TraceAdNotices(sdk, [this](const std::string& line) { MarkAtFrame(line); });
    // Makes the load shorter than the start: it ends 6 frames after the request, while
    // initialising takes 30. Both began at frame 60, so the result is held back until frame 90 and
    // follows the initialized notice.
    sdk.SetLoadSeconds(0.1);
    sdk.SetSdkKey("k");
    sdk.Initialize();
    sdk.LoadInterstitial("I");
    Loop.Advance(1.0);
    EXPECT_EQ(Trace, (std::vector<std::string>{"initialized@90", "interstitial loaded I@90"}))
        << "ended at 0.1 s, told once the SDK is up";
}

TEST_F(SimulatedAdSdkTest, HeadlessShowsPlayTheirTimeAndCloseThemselvesTheSameWayEveryRun) {
    // Each run builds a new SDK and counts frames from its first show, so the two runs give equal
    // lines although the second begins later on the shared loop.
    auto run = [this] {
        Engine::SimulatedAdSdk sdk{Scheduler, Settings()};
        Start(sdk);
        std::int64_t shownAt = 0;
        std::vector<std::string> heard;
        // Captures `shownAt` by reference, so lines heard after it is set below count from the
        // show. The earlier ones are cleared.
        const auto handlers = Testing::TraceAdNotices(sdk, [&](const std::string& line) {
            heard.push_back(line + " +" + std::to_string(Frame() - shownAt));
        });
        sdk.LoadInterstitial("I");
        sdk.LoadRewardedAd("R");
        Loop.Advance(1.0);
        heard.clear();
        shownAt = Frame();
        sdk.ShowInterstitial("I");
        // The state changes inside the request, one frame before the displayed notice.
        EXPECT_EQ(sdk.State("I"), AdUnitState::Showing);
        EXPECT_EQ(sdk.ShowingAdUnit(), "I");
        // The ad plays 300 frames and is hidden on the next one; the other five are slack. The
        // rewarded show therefore starts at +306, which gives displayed at +307, the reward at
        // +606 and hidden at +607.
        Loop.RunFrames(306);
        EXPECT_EQ(sdk.State("I"), AdUnitState::NotLoaded) << "its ad is used up";
        EXPECT_EQ(sdk.ShowingAdUnit(), std::nullopt);
        sdk.ShowRewardedAd("R");
        Loop.RunFrames(306);
        EXPECT_EQ(sdk.State("R"), AdUnitState::NotLoaded);
        return heard;
    };
    const std::vector<std::string> first = run();
    // Displayed on the frame after the show, over 300 frames after it, hidden
    // on the frame after that; the rewarded video pays as it ends.
    EXPECT_EQ(first, (std::vector<std::string>{"interstitial displayed I +1", "interstitial hidden I +301",
                                               "rewarded displayed R +307", "reward R +606",
                                               "rewarded hidden R +607"}));
    EXPECT_EQ(run(), first);
}

TEST_F(SimulatedAdSdkTest, ASecondFullScreenAdIsRefusedWhileOneShows) {
    Start();
    Sdk.LoadInterstitial("I");
    Sdk.LoadRewardedAd("R");
    Loop.Advance(1.0);
    Trace.clear();
    Sdk.ShowRewardedAd("R");
    Loop.RunFrames(1);
    Sdk.ShowInterstitial("I");
    // Showing the same unit again is refused like any other show, and the ad on screen plays on.
    Sdk.ShowRewardedAd("R");
    Loop.RunFrames(1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"rewarded displayed R@91",
                                               "interstitial display failed I (already showing)@92",
                                               "rewarded display failed R (already showing)@92"}));
    EXPECT_EQ(Sdk.State("I"), AdUnitState::Loaded) << "the refused ad stays loaded";
    EXPECT_EQ(Sdk.ShowingAdUnit(), "R");

    // Goes to frame 392. The rewarded ad was shown at frame 90 and hidden at 391, so the screen is
    // free, and the interstitial refused earlier can be shown without another load.
    Loop.Advance(5.0);
    Trace.clear();
    Sdk.ShowInterstitial("I");
    Loop.RunFrames(1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"interstitial displayed I@393"})) << "once the first has gone";
    // Refused shows count as requests too.
    EXPECT_EQ(Sdk.ShowRequestCount("I"), 2);
    EXPECT_EQ(Sdk.ShowRequestCount("R"), 2);
}

TEST_F(SimulatedAdSdkTest, AShowWithNothingLoadedFailsToDisplay) {
    Start();
    Sdk.ShowInterstitial("I");
    Sdk.LoadRewardedAd("R");
    Sdk.ShowRewardedAd("R");
    Loop.RunFrames(1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"interstitial display failed I (not ready)@31",
                                               "rewarded display failed R (not ready)@31"}))
        << "still loading is not ready";
    // The failed show leaves the running load alone.
    EXPECT_EQ(Sdk.State("R"), AdUnitState::Loading);
}

TEST_F(SimulatedAdSdkTest, TheBannerLoadsByItselfShowsOnceLoadedAndRetriesAfterAFailure) {
    Start();
    // Asked for before the banner exists; the SDK remembers the wish and shows the banner once it
    // has loaded.
    Sdk.ShowBanner("B");
    // Must come before CreateBanner, which starts the load itself and takes this outcome.
    Sdk.ScriptNextLoad("B", LoadOutcome::Fails);
    Sdk.CreateBanner("B", Engine::BannerPosition::BottomCenter);
    Sdk.SetBannerExtraParameter("B", "adaptive_banner", "true");
    EXPECT_EQ(Sdk.BannerExtraParameter("B", "adaptive_banner"), "true");
    EXPECT_EQ(Sdk.BannerExtraParameter("B", "other"), std::nullopt);
    EXPECT_FALSE(Sdk.IsBannerShown("B")) << "not loaded yet";

    // 1020 frames, from 30 to 1050. The load fails at 90, the retry begins 900 frames later at 990
    // and ends 60 frames after that, on the last frame run here.
    Loop.Advance(17.0);
    EXPECT_EQ(Trace, (std::vector<std::string>{"banner load failed B (no fill)@90", "banner loaded B@1050"}))
        << "15 s after the failure it loads again";
    EXPECT_TRUE(Sdk.IsBannerShown("B"));
    Sdk.HideBanner("B");
    EXPECT_FALSE(Sdk.IsBannerShown("B"));
    Sdk.ShowBanner("B");
    EXPECT_TRUE(Sdk.IsBannerShown("B"));

    // The new banner loads from nothing, but the wish to show it stays: it appears at frame 1110
    // without another ShowBanner. The three loads counted are the failure, its retry and this one.
    Sdk.CreateBanner("B", Engine::BannerPosition::BottomCenter);
    EXPECT_FALSE(Sdk.IsBannerShown("B")) << "a new banner loads afresh";
    Loop.Advance(1.0);
    EXPECT_EQ(Trace.back(), "banner loaded B@1110");
    EXPECT_TRUE(Sdk.IsBannerShown("B"));
    EXPECT_EQ(Sdk.StartedLoadCount("B"), 3);
}

TEST_F(SimulatedAdSdkTest, RemovedHandlersAndADestroyedSdkHearNothing) {
    // One handler for each subscription TraceAdNotices makes, so a notice added to the tracer
    // changes this number.
    EXPECT_EQ(Sdk.HandlerCount(), 14u) << "the trace listens to every notice";
    Notices.clear();
    EXPECT_EQ(Sdk.HandlerCount(), 0u);
    Start();
    Sdk.LoadInterstitial("I");
    Loop.Advance(1.0);
    EXPECT_TRUE(Trace.empty());

    auto sdk = std::make_unique<Engine::SimulatedAdSdk>(Scheduler, Settings());
    const auto handlers =
        Testing::TraceAdNotices(*sdk, [this](const std::string& line) { MarkAtFrame(line); });
    Start(*sdk);
    // Leaves three answers pending: a load, a banner load and a repeated initialise. Destroying
    // the SDK must cancel them all.
    sdk->LoadInterstitial("I");
    sdk->CreateBanner("B", Engine::BannerPosition::BottomCenter);
    sdk->Initialize();
    sdk.reset();
    // Longer than a banner's retry wait plus its load, 16 s, so late timers would be noticed as
    // well.
    Loop.Advance(20.0);
    EXPECT_TRUE(Trace.empty());
}

TEST_F(SimulatedAdSdkTest, LoadWatchersHearEachLoadAsItStarts) {
    Start();
    std::vector<std::string> started;
    // The watcher is called inside the request, so the list is complete without running the loop.
    // The repeated load of "I" starts nothing and adds no entry, while creating a banner counts as
    // a load.
    const auto watch = Sdk.WatchLoadsStarted([&](const std::string& unit) { started.push_back(unit); });
    Sdk.LoadInterstitial("I");
    Sdk.LoadInterstitial("I");
    Sdk.CreateBanner("B", Engine::BannerPosition::BottomCenter);
    EXPECT_EQ(started, (std::vector<std::string>{"I", "B"}));
}

}  // namespace

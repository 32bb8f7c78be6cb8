/*
 * Drives the simulated ad SDK with a UI root, where a full-screen ad stays up after its countdown
 * until its close button is tapped. The fixture brings the SDK to a state with both ads loaded at
 * frame 60, and the tests then show ads, tap at screen points and advance the loop at 60 frames a
 * second. What they check is the text on the ad, the taps that reach the game below, and the frame
 * at which each notice arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdSdkTrace.h"
#include "engine/ads/SimulatedAdScreens.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLabel.h"

namespace {

// The simulated SDK in a window: a joystick area over the whole screen and a
// game button at (20, 200)-(120, 300) stand for the game below; one
// interstitial and one rewarded video are loaded. A shown ad plays 5 s; its
// close button spans (366, 24)-(516, 94).
class SimulatedAdScreensTest : public Testing::UiFixture {
protected:
    // The members below are already built when this body runs, so Notices records the start and
    // the loads made here. The final clear drops those lines, and a test's Trace begins with its
    // own first notice.
    SimulatedAdScreensTest() {
        Stick = &Fill("Stick").AddComponent<Engine::FloatingJoystick>();
        Game = &Place("GameButton", {0, 0}, {0, 0}, {20, 200}, {100, 100}).AddComponent<Engine::UiButton>();
        Sdk.SetSdkKey("key");
        Sdk.Initialize();
        Sdk.LoadInterstitial("I");
        Sdk.LoadRewardedAd("R");
        Loop.Advance(1.0);
        Trace.clear();
    }

    // Needs the SDK to have a UI root, because Screens() is null after SetUiRoot(nullptr).
    Engine::SceneObject* Fullscreen() const { return Sdk.Screens()->Fullscreen().Get(); }
    std::string Countdown() const {
        Engine::SceneObject* part = Fullscreen() ? Fullscreen()->Find("TestAdCountdown") : nullptr;
        return part ? part->GetComponent<Engine::UiLabel>()->Text : "(none)";
    }
    // Tries the button and then the joystick, at a point outside the button, and releases the
    // stick again. It returns true if either reacts, so a false result means that neither did.
    bool GameHearsTaps() {
        const std::uint64_t clicks = Game->ClickCount();
        Tap(OnGameButton);
        Send({Down({270, 600})});
        const bool stick = Stick->IsTouched();
        Send({Up({270, 600})});
        return Game->ClickCount() > clicks || stick;
    }

    static constexpr glm::vec2 OnClose{440, 60};
    static constexpr glm::vec2 OnGameButton{70, 250};

    Engine::FloatingJoystick* Stick;
    Engine::UiButton* Game;
    Engine::SimulatedAdSdk Sdk{Scheduler,
                               {.InitializeSeconds = 0.5,
                                .LoadSeconds = 1.0,
                                .FillRate = 1.0f,
                                .ShowSeconds = 5.0,
                                .BannerRetrySeconds = 15.0,
                                .Seed = 1},
                               &Root};
    // Declared after Sdk, so the subscriptions are destroyed before the SDK they belong to.
    std::vector<Engine::Subscription> Notices =
        Testing::TraceAdNotices(Sdk, [this](const std::string& line) { MarkAtFrame(line); });
};

TEST_F(SimulatedAdScreensTest, AnInterstitialCoversTheScreenCountsDownAndWaitsForItsCloseButton) {
    Sdk.ShowInterstitial("I");
    ASSERT_NE(Fullscreen(), nullptr);
    EXPECT_EQ(Countdown(), "Ends in 5");
    Loop.Advance(2.0);
    EXPECT_EQ(Countdown(), "Ends in 3");
    Loop.Advance(4.0);
    EXPECT_EQ(Countdown(), "Ad over");
    EXPECT_EQ(Sdk.ShowingAdUnit(), "I") << "a window's ad waits to be closed";
    // The show was asked for at frame 60 and the notice came one frame later. After 6 s the loop
    // is at frame 420 and no hidden notice has come.
    EXPECT_EQ(Trace, (std::vector<std::string>{"interstitial displayed I@61"}));

    Tap(OnClose);
    EXPECT_EQ(Fullscreen(), nullptr);
    EXPECT_EQ(Sdk.ShowingAdUnit(), std::nullopt);
    // The tap closes the ad at once, but the hidden notice waits for the next frame, 421.
    Loop.RunFrames(1);
    EXPECT_EQ(Trace.back(), "interstitial hidden I@421");
}

TEST_F(SimulatedAdScreensTest, ARewardedVideoPaysOnlyOnceItsCountdownIsOver) {
    struct Case {
        const char* Name;
        double CloseAfter;
        std::vector<std::string> Expected;  // notices after displayed, frames from the show
    };
    const Case cases[] = {
        {"closed early", 2.0, {"rewarded hidden R +121"}},
        {"closed after the countdown", 6.0, {"reward R +300", "rewarded hidden R +361"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // In the first round R still holds the ad from the fixture and this starts no load; the
        // second round needs it, because the first show used that ad up.
        Sdk.LoadRewardedAd("R");
        Loop.Advance(1.0);
        const std::int64_t shownAt = Frame();
        std::vector<std::string> heard;
        // Subscribed after the load, so the displayed notice is the first line heard. The 5 s
        // countdown is 300 frames: closing at +120 earns nothing, while at +360 the reward has
        // already come at +300.
        const auto handlers = Testing::TraceAdNotices(Sdk, [&](const std::string& line) {
            heard.push_back(line + " +" + std::to_string(Frame() - shownAt));
        });
        Sdk.ShowRewardedAd("R");
        EXPECT_EQ(Countdown(), "Reward in 5");
        Loop.Advance(c.CloseAfter);
        Tap(OnClose);
        Loop.RunFrames(1);
        heard.erase(heard.begin());  // displayed
        EXPECT_EQ(heard, c.Expected);
        EXPECT_EQ(Fullscreen(), nullptr);
    }
}

TEST_F(SimulatedAdScreensTest, WhileAnAdShowsTheGameBelowItGetsNoTaps) {
    ASSERT_TRUE(GameHearsTaps()) << "the fixture's game takes taps";
    Sdk.ShowRewardedAd("R");
    Loop.RunFrames(1);
    EXPECT_FALSE(GameHearsTaps());
    // The single click is the one from the check before the ad was shown.
    EXPECT_EQ(Game->ClickCount(), 1u);
    Tap(OnClose);
    EXPECT_TRUE(GameHearsTaps()) << "back once it is closed";
}

TEST_F(SimulatedAdScreensTest, TheBannerStripRunsAlongTheBottomWhileLoadedAndShown) {
    Sdk.CreateBanner("B", Engine::BannerPosition::BottomCenter);
    Sdk.ShowBanner("B");
    EXPECT_FALSE(Sdk.Screens()->Banner().IsAlive()) << "not loaded yet";
    Loop.Advance(1.0);
    Engine::SceneObject* strip = Sdk.Screens()->Banner().Get();
    ASSERT_NE(strip, nullptr);
    // The strip was created while the loop ran, so the layout is brought up to date before its
    // rectangle is read.
    Root.Layout();
    EXPECT_EQ(ScreenOf(*strip), (Engine::UiRect{{0, 880}, {540, 960}}));
    EXPECT_TRUE(GameHearsTaps()) << "the banner blocks nothing";

    Sdk.HideBanner("B");
    EXPECT_FALSE(Sdk.Screens()->Banner().IsAlive());
}

TEST_F(SimulatedAdScreensTest, TakingTheUiAwayClosesAnAdThatWaitsForItsButton) {
    Sdk.ShowRewardedAd("R");
    // One second past the countdown, so only the missing tap keeps the ad up.
    Loop.Advance(6.0);
    ASSERT_EQ(Sdk.ShowingAdUnit(), "R");
    Sdk.SetUiRoot(nullptr);
    EXPECT_EQ(Sdk.ShowingAdUnit(), std::nullopt);
    EXPECT_EQ(Sdk.Screens(), nullptr);
    Loop.RunFrames(1);
    EXPECT_EQ(Trace.back().rfind("rewarded hidden R", 0), 0u);
}

}  // namespace

/*
 * Tests when the level's ads policy asks for ads, whom it pays for a watched video and what it
 * reports. A test calls Start, advances the simulated loop, unlocks zones or calls for a rewarded
 * ad, and then reads the result from the analytics events and from the policy's own triggers.
 * Interstitial shows are recognised by their analytics events, so the reports are part of what the
 * timing tests rely on. Expected times come from the 2 s first delay, the 40 s interval and the 5
 * s an ad plays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsPM.h"
#include "content/ContentProvider.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "framework/EngineServices.h"
#include "support/FakeRewardedItem.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::AdsPM;
using Tidewren::GameSaveData;

// The level's ads policy on the headless simulated SDK (starting 0.5 s, a
// load 1 s, a shown ad 5 s and closing by itself), with the level's bus and
// the analytics in the test's hands.
class AdsPMTest : public Testing::LoopFixture {
protected:
    AdsPMTest() {
        // The content is filled in before Start hands its address to the policy; a test that wants
        // other settings has to change them before Start.
        Content.Settings.AdNetworkSettings = {.ApplovinMaxSdkKey = "key",
                                              .ApplovinBannerUnitID = "banner",
                                              .ApplovinInterstitialUnitID = "interstitial",
                                              .ApplovinRewardedUnitID = "rewarded"};
        // Both values are in seconds. A first show comes 2 s after the milestone and the next 5 +
        // 40 = 45 s after that show, counting the ad itself.
        Content.Settings.AppAdsSettings = {.FirstInterstitialDelay = 2.0f, .InterstitialInterval = 40.0f};
        // Keeps the items' addresses, so a test can tell which item was paid and not merely that
        // one was.
        Watched = OnRewardedAdWatched.SubscribeWithSkip(
            [this](Tidewren::IRewardedTrigger* const& item) { WatchedFor.push_back(item); });
        Hidden = OnRewardedHidden.Subscribe([this] { ++HiddenCount; });
    }
    ~AdsPMTest() override {
        // Pm is still null if a test ends before Start. Disposing here comes before the triggers,
        // content and SDK that the policy points to are destroyed.
        if (Pm)
            Pm->Dispose();
    }

    // Without a save the level counts as reached by play. The policy is created here and not in
    // the constructor, so a test can first put the SDK into a certain state.
    void Start(std::int32_t levelIndex, std::shared_ptr<const GameSaveData> save = nullptr) {
        Pm = std::make_unique<AdsPM>(AdsPM::Ctx{.OnRewardedAdCalled = &CallRewardedAd,
                                                .OnRewardedAdWatched = &OnRewardedAdWatched,
                                                .OnRewardedAdOpen = &OnRewardedAdOpen,
                                                .OnRewardedAdHidden = &OnRewardedHidden,
                                                .OnZoneUnlocked = &OnZoneUnlocked,
                                                .LevelIndex = levelIndex,
                                                .CollectSaveData = &CollectSaveData,
                                                .GameSaveData = std::move(save),
                                                .Content = &Content,
                                                .Services = &Services});
    }
    static std::shared_ptr<const GameSaveData> Save(std::optional<bool> milestone) {
        auto save = std::make_shared<GameSaveData>();
        // Gives three kinds of save: no argument value leaves Ads empty, as in a save without an
        // ads part, while true and false are stored as they are.
        if (milestone)
            save->Ads = Tidewren::AdsSaveData{.FirstInterstitialMilestoneWasPassed = *milestone};
        return save;
    }
    void Unlock(std::uint64_t zoneId) {
        // The event hands out a raw pointer, so the zone is kept until the fixture goes. Holding
        // it by unique_ptr keeps its address the same when the vector grows.
        Zones.push_back(std::make_unique<Tidewren::ZoneConfigData>());
        Zones.back()->InstanceID = zoneId;
        OnZoneUnlocked.Invoke(Zones.back().get());
    }
    // Game times at which an interstitial show was asked for.
    std::vector<double> InterstitialShows() const {
        std::vector<double> at;
        for (const auto& event : Analytics.Events()) {
            const auto* type = event.Parameters.Find("ad_type");
            // The type is tested for null before it is read, so events without an "ad_type" are
            // passed over. One that has it must hold a string, as the result of AsString is read
            // without a test.
            if (event.Name == "video_ads_available" && type && *type->AsString() == "interstitial") {
                // Converts ticks to seconds so that the results can be compared with
                // TimeSeconds().
                at.push_back(Engine::TicksToSeconds(event.Time));
            }
        }
        return at;
    }
    int Count(const std::string& name, const std::string& adType) const {
        int n = 0;
        for (const auto& event : Analytics.Events()) {
            const auto* type = event.Parameters.Find("ad_type");
            // Both the name and the ad type have to match, since different ad types share event
            // names such as "video_ads_watch".
            if (event.Name == name && type && *type->AsString() == adType)
                ++n;
        }
        return n;
    }

    Engine::SimulatedAdSdk Sdk{Scheduler, Engine::SimulatedAdSdkSettings{.InitializeSeconds = 0.5,
                                                                         .LoadSeconds = 1.0,
                                                                         .FillRate = 1.0f,
                                                                         .ShowSeconds = 5.0,
                                                                         .BannerRetrySeconds = 15.0,
                                                                         .Seed = 3}};
    // Takes its time from the same scheduler as the SDK, so event times and ad timings can be
    // compared directly.
    Engine::MemoryAnalytics Analytics{Scheduler.Time()};
    Tidewren::Tools::EngineServices Services{
        .Log = &Log, .Scheduler = &Scheduler, .Analytics = &Analytics, .AdSdk = &Sdk};
    Tidewren::ContentProvider Content;
    Tidewren::Tools::ReactiveEvent<Tidewren::IRewardedTrigger*> CallRewardedAd, OnRewardedAdWatched;
    Tidewren::Tools::ReactiveTrigger OnRewardedAdOpen, OnRewardedHidden;
    Tidewren::Tools::ReactiveEvent<const Tidewren::ZoneConfigData*> OnZoneUnlocked;
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<GameSaveData>> CollectSaveData;
    std::vector<std::unique_ptr<Tidewren::ZoneConfigData>> Zones;
    std::unique_ptr<AdsPM> Pm;
    std::vector<Tidewren::IRewardedTrigger*> WatchedFor;
    int HiddenCount = 0;
    Engine::Subscription Watched, Hidden;
};

// One start-up case: how the level is reached, what its save says, and whether the milestone
// should count as passed. SavedFlag is used only when WithSave is true.
struct MilestoneRow {
    const char* Name;
    std::int32_t LevelIndex;
    bool WithSave;
    std::optional<bool> SavedFlag;
    bool Passed;
};

class AdsMilestoneTest : public AdsPMTest, public ::testing::WithParamInterface<MilestoneRow> {};

// Passed at start: an interval timer runs from the start, and the flag is
// what the next save keeps.
TEST_P(AdsMilestoneTest, TheMilestoneAtStartFollowsTheLevelAndTheSave) {
    const MilestoneRow& row = GetParam();
    Start(row.LevelIndex, row.WithSave ? Save(row.SavedFlag) : nullptr);
    EXPECT_EQ(Pm->FirstInterstitialMilestoneWasPassed(), row.Passed);
    EXPECT_EQ(Pm->InterstitialTimerPending(), row.Passed);
    auto collected = std::make_shared<GameSaveData>();
    // Asks the policy for its part of the save, the way the level does when saving; it must fill
    // in Ads even when the milestone has not been passed.
    CollectSaveData.Invoke(collected);
    ASSERT_TRUE(collected->Ads.has_value());
    EXPECT_EQ(collected->Ads->FirstInterstitialMilestoneWasPassed, row.Passed);
}

// The rows pin down three rules. On level index 0 the saved flag decides, and no flag means false.
// On index 1 any save tried here counts as passed, even one that says false, while play does not.
// From index 2 on it is passed whatever the save says.
INSTANTIATE_TEST_SUITE_P(
    StartUp, AdsMilestoneTest,
    ::testing::Values(MilestoneRow{"FirstLevelByPlay", 0, false, std::nullopt, false},
                      MilestoneRow{"SecondLevelByPlay", 1, false, std::nullopt, false},
                      MilestoneRow{"ThirdLevelByPlay", 2, false, std::nullopt, true},
                      MilestoneRow{"FirstLevelFromASaveWithoutAds", 0, true, std::nullopt, false},
                      MilestoneRow{"FirstLevelFromASaveSayingFalse", 0, true, false, false},
                      MilestoneRow{"FirstLevelFromASaveSayingTrue", 0, true, true, true},
                      MilestoneRow{"SecondLevelFromASave", 1, true, false, true},
                      MilestoneRow{"FifthLevelFromASaveSayingFalse", 4, true, false, true}),
    [](const ::testing::TestParamInfo<MilestoneRow>& row) { return std::string(row.param.Name); });

TEST_F(AdsPMTest, TheFirstLevelNeverAsksForAnInterstitialButShowsTheBanner) {
    Start(0);
    // Unlocks in the frame of start-up are not heard, so a frame has to run first or the unlock
    // below would test nothing.
    Loop.RunFrames(1);
    Unlock(110002);
    // Long enough to reveal a timer started by mistake: a first show at 2 s and four rounds of 45
    // s would fit within 182 s.
    Loop.Advance(200.0);
    EXPECT_TRUE(InterstitialShows().empty());
    EXPECT_TRUE(Sdk.IsBannerShown("banner"));
    EXPECT_EQ(Count("video_ads_started", "banner"), 1) << "reported once a level";
}

// Reached by play: the first unlock after the start passes the milestone;
// 2 s later an interstitial, then one each 40 s after it closes (5 s).
TEST_F(AdsPMTest, TheSecondLevelByPlayStartsInterstitialsOnItsFirstUnlock) {
    Start(1);
    Unlock(1);  // in the frame of start-up: not heard
    Loop.Advance(10.0);
    EXPECT_TRUE(InterstitialShows().empty());
    const double unlockedAt = Scheduler.Time().TimeSeconds();
    // Two unlocks in the same frame: the first passes the milestone, and the second must neither
    // add a timer nor move the first show.
    Unlock(2);
    Unlock(3);
    // Shows are due 2, 47 and 92 s after the unlock. The third closes at 97 s, so all three are
    // also counted as watched, and a fourth at 137 s lies outside.
    Loop.Advance(100.0);
    const auto shows = InterstitialShows();
    ASSERT_EQ(shows.size(), 3u);
    EXPECT_NEAR(shows[0] - unlockedAt, 2.0, 0.02);
    EXPECT_NEAR(shows[1] - shows[0], 45.0, 0.05) << "5 s of ad, then the 40 s interval";
    EXPECT_NEAR(shows[2] - shows[1], 45.0, 0.05);
    EXPECT_EQ(Count("video_ads_watch", "interstitial"), 3) << "each closed 5 s after its show";
}

TEST_F(AdsPMTest, TheSecondLevelFromASaveRestartsOnItsMilestoneZoneOnly) {
    // A save on level index 1 means the milestone is already passed, so a 40 s interval timer runs
    // from the start.
    Start(1, Save(false));
    Loop.RunFrames(1);
    Loop.Advance(10.0);
    Unlock(485504265);
    Loop.Advance(5.0);
    EXPECT_TRUE(InterstitialShows().empty()) << "another zone changes nothing";
    const double unlockedAt = Scheduler.Time().TimeSeconds();
    Unlock(AdsPM::MilestoneZoneId);
    // The milestone zone opens about 15 s in, so this ends at about 45 s. Had the timer from the
    // start survived, its show at 40 s would make a second entry beside the one at 17 s.
    Loop.Advance(30.0);
    const auto shows = InterstitialShows();
    ASSERT_EQ(shows.size(), 1u) << "the interval timer from the start was replaced";
    EXPECT_NEAR(shows[0] - unlockedAt, 2.0, 0.02);
}

// One slot: however often the milestone zone opens, one first delay runs.
TEST_F(AdsPMTest, InterstitialTimersNeverPileUp) {
    Start(1, Save(true));
    Loop.RunFrames(1);
    // All five come in one frame, so five separate timers would give five show requests together.
    for (int i = 0; i < 5; ++i) Unlock(AdsPM::MilestoneZoneId);
    Loop.Advance(3.0);
    EXPECT_EQ(InterstitialShows().size(), 1u);
    // Brings the total to 47.5 s, just past 2 + 5 + 40 = 47 s, when the second show is due.
    Loop.Advance(44.5);
    EXPECT_EQ(InterstitialShows().size(), 2u) << "then the interval alone";
}

// A video watched postpones the next interstitial by a whole interval.
TEST_F(AdsPMTest, AWatchedVideoPaysTheItemThatAskedLastAndPostponesTheInterstitial) {
    Start(2);
    Loop.Advance(1.5);  // the rewarded video has loaded
    Testing::FakeRewardedItem chest("Coins"), cart("Food");
    CallRewardedAd.Invoke(&chest);
    // Asked for while the first video is showing, so only one video is watched; the request still
    // replaces the item that will be paid.
    CallRewardedAd.Invoke(&cart);
    Loop.Advance(6.0);
    ASSERT_EQ(WatchedFor.size(), 1u);
    EXPECT_EQ(WatchedFor[0], &cart) << "results go to the last item that asked";
    EXPECT_EQ(HiddenCount, 1);
    // Now at 45.5 s, past the 40 s at which the timer from the start would have fired. The video
    // ended at about 6.5 s, so the new due time is about 46.5 s, which the next 4 s reach.
    Loop.Advance(38.0);
    EXPECT_TRUE(InterstitialShows().empty()) << "the interval started again at the watch";
    Loop.Advance(4.0);
    EXPECT_EQ(InterstitialShows().size(), 1u);
}

TEST_F(AdsPMTest, EveryReportHasItsParametersInOrderWithTheirTypes) {
    Start(2);
    Loop.Advance(1.5);
    Testing::FakeRewardedItem cage("Animals");
    CallRewardedAd.Invoke(&cage);
    Loop.Advance(6.0);
    bool sawRewarded = false;
    bool sawBanner = false;
    for (const auto& event : Analytics.Events()) {
        std::vector<std::string> keys;
        // The keys are gathered in stored order, so the comparison also fails if the right
        // parameters come in another order.
        for (const auto& entry : event.Parameters) keys.push_back(entry.Key);
        EXPECT_EQ(keys, (std::vector<std::string>{"ad_type", "placement", "result", "connection"}))
            << event.Name;
        // Asking for the value as a certain type gives null if it holds another, so these lines
        // check the types.
        EXPECT_NE(event.Parameters.Find("connection")->AsBool(), nullptr);
        EXPECT_NE(event.Parameters.Find("result")->AsString(), nullptr);
        const std::string adType = *event.Parameters.Find("ad_type")->AsString();
        const auto& placement = *event.Parameters.Find("placement");
        if (adType == "rewarded") {
            sawRewarded = true;
            // A rewarded ad's placement is a map naming the item, while the others carry a plain
            // string. The assertion ends the test before a null map would be read below.
            ASSERT_NE(placement.AsMap(), nullptr) << event.Name;
            EXPECT_EQ(*placement.AsMap()->Find("rewarded_item")->AsString(), "Animals");
        } else {
            ASSERT_NE(placement.AsString(), nullptr);
            if (adType == "banner") {
                sawBanner = true;
                EXPECT_EQ(*placement.AsString(), "on_game_start");
                EXPECT_EQ(event.Name, "video_ads_started");
            }
        }
    }
    // The checks inside the loop pass unseen if no such event was recorded; these flags make sure
    // that both kinds were met.
    EXPECT_TRUE(sawRewarded);
    EXPECT_TRUE(sawBanner);
    EXPECT_EQ(Count("video_ads_watch", "rewarded"), 1);
}

// Notices this level did not ask for (the previous level's ad) schedule
// nothing before the milestone, and raise and report nothing.
TEST_F(AdsPMTest, NoticesForAdsThisLevelNeverAskedForChangeNothing) {
    // Works the SDK directly before a policy exists, so the ads below belong to nobody this level
    // knows. The waits of 2 s and 1.5 s cover the 0.5 s start and the 1 s load.
    Sdk.SetSdkKey("key");
    Sdk.Initialize();
    Loop.Advance(2.0);
    Sdk.LoadInterstitial("interstitial");
    Sdk.LoadRewardedAd("rewarded");
    Loop.Advance(1.5);
    Sdk.ShowInterstitial("interstitial");
    Sdk.ShowRewardedAd("rewarded");  // refused while the first plays, a failure notice
    // The policy starts while the interstitial is playing, so the ad closes about 5 s into the 10
    // s that follow, with this level listening.
    Start(1);
    Loop.Advance(10.0);
    EXPECT_EQ(Count("video_ads_watch", "interstitial"), 1) << "the closing ad reached this level";
    // On level index 1 without a save the milestone is open, and no zone is unlocked here, so a
    // pending timer could only come from the foreign ad.
    EXPECT_FALSE(Pm->InterstitialTimerPending()) << "no milestone yet: the closing ad schedules nothing";
    EXPECT_TRUE(WatchedFor.empty());
    EXPECT_EQ(HiddenCount, 0);
    EXPECT_EQ(Count("video_ads_watch", "rewarded"), 0);
}

}  // namespace

/*
 * Drives a real LevelPM and ChestPopupPM joined by shared triggers and checks how a chest offer, a
 * refusal, an ad request and a closing video change the level's state. A test raises inputs such
 * as CallRewardedPopup, RefuseTap or OnRewardedHidden, then reads State, Loading and
 * Popup->IsOpen(). Ad requests and refusals that the popup sends out are collected in AskedFor and
 * Refused. The parameterized suite at the end runs the same steps in different combinations before
 * a video closes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/LevelState.h"
#include "framework/EngineServices.h"
#include "game/LevelPM.h"
#include "level/rewarded/ChestPopupPM.h"
#include "support/FakeRewardedItem.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::LevelState;

// The level's pause rules and its chest popup, with the ads' side of the
// bus (the video asked for, the video closed) in the test's hands.
class ChestPopupPMTest : public Testing::LoopFixture {
protected:
    // Both objects get the same show and hide triggers, and the popup's Ctx has no LevelState. An
    // offer can therefore pause the level only by way of LevelPM hearing those triggers, which is
    // the link these tests exercise.
    ChestPopupPMTest() {
        Level =
            std::make_unique<Tidewren::LevelPM>(Tidewren::LevelPM::Ctx{.OnShowChestPopup = &OnShowChestPopup,
                                                                       .OnHideChestPopup = &OnHideChestPopup,
                                                                       .SettingsPanelOpen = &SettingsPanelOpen,
                                                                       .OnNextLevelButtonClicked = &NextLevel,
                                                                       .OnPlayerApproachedShip = &ShipReached,
                                                                       .OnLevelCompleted = &LevelCompleted,
                                                                       .LevelCount = &LevelCount,
                                                                       .LevelState = &State,
                                                                       .Services = &Services});
        Popup = std::make_unique<Tidewren::ChestPopupPM>(
            Tidewren::ChestPopupPM::Ctx{.OnShowChestPopup = &OnShowChestPopup,
                                        .OnHideChestPopup = &OnHideChestPopup,
                                        .CallRewardedAd = &CallRewardedAd,
                                        .OnRewardRefused = &OnRewardRefused,
                                        .OnRewardedAdHidden = &OnRewardedHidden,
                                        .CallRewardedPopup = &CallRewardedPopup,
                                        .ShowAdButtonClick = &ShowAdTap,
                                        .RefuseRewardButtonClick = &RefuseTap,
                                        .ShowPopup = &ShowPopup,
                                        .HidePopup = &HidePopup,
                                        .LoadingIconVisible = &Loading,
                                        .Services = &Services});
        // Keeps the raw pointers in the order they are sent, so tests can check both how often the
        // popup spoke and which chest it meant. The subscriptions are declared after the vectors
        // they fill and so are dropped before them.
        Asked = CallRewardedAd.SubscribeWithSkip(
            [this](Tidewren::IRewardedTrigger* const& item) { AskedFor.push_back(item); });
        Refusals = OnRewardRefused.SubscribeWithSkip(
            [this](const Tidewren::RewardedItemConfigData* const& record) { Refused.push_back(record); });
    }
    // The popup is disposed first, while the level that shares its show and hide triggers is still
    // there. Both are done before the members they point to are destroyed.
    ~ChestPopupPMTest() override {
        Popup->Dispose();
        Level->Dispose();
    }
    // Plays the part of a chest calling the popup. Only addresses are passed, so the item and
    // record must stay alive while the popup may still use them; the fixture's members do.
    void Offer(Testing::FakeRewardedItem& item, const Tidewren::RewardedItemConfigData& record) {
        CallRewardedPopup.Invoke(&item, &record);
    }

    Tidewren::Tools::EngineServices Services{.Log = &Log, .Scheduler = &Scheduler};
    Tidewren::Tools::ReactiveTrigger OnShowChestPopup, OnHideChestPopup, NextLevel, ShipReached,
        LevelCompleted;
    Tidewren::Tools::ReactiveTrigger OnRewardedHidden, ShowAdTap, RefuseTap, HidePopup;
    Tidewren::Tools::ReactiveEvent<Tidewren::IRewardedTrigger*> CallRewardedAd;
    Tidewren::Tools::ReactiveEvent<const Tidewren::RewardedItemConfigData*> OnRewardRefused, ShowPopup;
    Tidewren::Tools::ReactiveEvent<Tidewren::IRewardedTrigger*, const Tidewren::RewardedItemConfigData*>
        CallRewardedPopup;
    Engine::ReactiveProperty<std::int32_t> LevelCount{0};
    Engine::ReactiveProperty<LevelState> State{LevelState::LevelInProcess};
    Engine::ReactiveProperty<bool> Loading{false};
    Engine::ReactiveProperty<bool> SettingsPanelOpen{false};
    std::unique_ptr<Tidewren::LevelPM> Level;
    std::unique_ptr<Tidewren::ChestPopupPM> Popup;
    std::vector<Tidewren::IRewardedTrigger*> AskedFor;
    std::vector<const Tidewren::RewardedItemConfigData*> Refused;
    Engine::Subscription Asked, Refusals;
    Testing::FakeRewardedItem Chest{"Coins"}, OtherChest{"Coins"}, Cart{"Food"};
    // The two records hold equal values, so a test that wants to know which chest was meant has to
    // compare addresses, not contents.
    Tidewren::RewardedItemConfigData ChestRecord{.ResourceType = Tidewren::ResourceType::Coin};
    Tidewren::RewardedItemConfigData OtherRecord{.ResourceType = Tidewren::ResourceType::Coin};
};

TEST_F(ChestPopupPMTest, AnOfferPausesTheLevelAndARefusalResumesItForTheLastChest) {
    EXPECT_EQ(State.Value(), LevelState::LevelInProcess) << "starting closed does not touch the level";
    Offer(Chest, ChestRecord);
    // This offer arrives with the popup already open. It replaces the record to be refused, and
    // one refusal is still enough to resume the level, so pauses do not add up per offer.
    Offer(OtherChest, OtherRecord);
    EXPECT_EQ(State.Value(), LevelState::LevelPaused);
    EXPECT_TRUE(Popup->IsOpen());
    RefuseTap.Invoke();
    EXPECT_EQ(State.Value(), LevelState::LevelInProcess);
    EXPECT_FALSE(Popup->IsOpen());
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0], &OtherRecord) << "the chest that raised the popup last";
    RefuseTap.Invoke();
    EXPECT_EQ(Refused.size(), 1u) << "a closed popup refuses nothing";
}

// The settings panel pauses as the popup does; the level plays again only
// once neither is open, and never after the ship.
TEST_F(ChestPopupPMTest, TheSettingsPanelPausesTheLevelAndTheLastToCloseResumesIt) {
    SettingsPanelOpen.SetValue(true);
    EXPECT_EQ(State.Value(), LevelState::LevelPaused);
    SettingsPanelOpen.SetValue(false);
    EXPECT_EQ(State.Value(), LevelState::LevelInProcess);

    // First the panel opens and closes on top of the offered chest; then it opens again and the
    // chest is the one to close first. Testing both orders shows that neither side resumes the
    // level while the other is open.
    Offer(Chest, ChestRecord);
    SettingsPanelOpen.SetValue(true);
    SettingsPanelOpen.SetValue(false);
    EXPECT_EQ(State.Value(), LevelState::LevelPaused) << "the chest is still offered";
    SettingsPanelOpen.SetValue(true);
    RefuseTap.Invoke();
    EXPECT_EQ(State.Value(), LevelState::LevelPaused) << "the panel is still open";
    SettingsPanelOpen.SetValue(false);
    EXPECT_EQ(State.Value(), LevelState::LevelInProcess);

    // Reaching the ship is final. Without that rule the panel, as the last thing to close, would
    // put the completed level back in play.
    ShipReached.Invoke();
    SettingsPanelOpen.SetValue(true);
    SettingsPanelOpen.SetValue(false);
    EXPECT_EQ(State.Value(), LevelState::LevelCompleted);
}

TEST_F(ChestPopupPMTest, AShowAdTapAsksOnceAndShowsTheLoadingStateForAtMostFiveSeconds) {
    ShowAdTap.Invoke();
    EXPECT_TRUE(AskedFor.empty()) << "no chest offered yet: nothing to ask for";
    Offer(Chest, ChestRecord);
    ShowAdTap.Invoke();
    ShowAdTap.Invoke();
    ASSERT_EQ(AskedFor.size(), 1u) << "a tap while loading does nothing";
    EXPECT_EQ(AskedFor[0], &Chest);
    EXPECT_TRUE(Loading.Value());
    // 4.9 s and then 0.2 s more bracket the five-second limit: still loading at 4.9, over at 5.1.
    Loop.Advance(4.9);
    EXPECT_TRUE(Loading.Value());
    Loop.Advance(0.2);
    EXPECT_FALSE(Loading.Value()) << "no video came: the player may tap again";
    EXPECT_EQ(State.Value(), LevelState::LevelPaused) << "a video that never came leaves the level paused";
    // No new offer is needed: the popup kept its chest through the time-out, so this tap asks a
    // second time.
    ShowAdTap.Invoke();
    EXPECT_EQ(AskedFor.size(), 2u);
}

// The steps taken before a video closes and the result expected after it. Name becomes part of the
// test's name, so it must be unique in the suite and hold only letters, digits and underscores.
struct HiddenRow {
    const char* Name;
    bool OfferChest;
    bool TapShowAd;
    // Applied before the offer and the tap, although it comes after them in the row.
    bool ReachShipFirst;
    bool PopupOpenAfter;
    LevelState StateAfter;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second Test base.
class ChestPopupHiddenTest : public ChestPopupPMTest, public ::testing::WithParamInterface<HiddenRow> {};

// A rewarded video closing closes the chest popup only when the popup asked
// for it, and never brings a finished level back into play.
TEST_P(ChestPopupHiddenTest, AClosingVideoClosesOnlyThePopupThatAskedForIt) {
    const HiddenRow& row = GetParam();
    // The order is fixed: ship, offer, tap, close. The ship comes first so that a row can offer a
    // chest in a level that is already finished, and the tap follows the offer because without one
    // it would ask for nothing.
    if (row.ReachShipFirst)
        ShipReached.Invoke();
    if (row.OfferChest)
        Offer(Chest, ChestRecord);
    if (row.TapShowAd)
        ShowAdTap.Invoke();
    // The trigger carries no item, so the popup can tell its own video from another's only by
    // whether it has asked for one.
    OnRewardedHidden.Invoke();
    EXPECT_EQ(Popup->IsOpen(), row.PopupOpenAfter);
    EXPECT_EQ(State.Value(), row.StateAfter);
}

// In ItsOwnVideo the offer pauses the level, the tap asks for the video, and its close shuts the
// popup and resumes play. ACartsVideoWhileOpen leaves out the tap, so the same close changes
// nothing: popup open, level paused. In AChestMetAfterTheShip the popup still ends up closed, but
// the state stays LevelCompleted.
INSTANTIATE_TEST_SUITE_P(
    Videos, ChestPopupHiddenTest,
    ::testing::Values(
        HiddenRow{"ItsOwnVideo", true, true, false, false, LevelState::LevelInProcess},
        HiddenRow{"ACartsVideoWhileOpen", true, false, false, true, LevelState::LevelPaused},
        HiddenRow{"ACartsVideoWhileClosed", false, false, false, false, LevelState::LevelInProcess},
        HiddenRow{"ACartsVideoAfterTheShip", false, false, true, false, LevelState::LevelCompleted},
        HiddenRow{"AChestMetAfterTheShip", true, true, true, false, LevelState::LevelCompleted}),
    [](const ::testing::TestParamInfo<HiddenRow>& row) { return std::string(row.param.Name); });

}  // namespace

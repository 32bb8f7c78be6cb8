/*
 * Follows one RewardedItemPM from a watched video or a refusal through its opening, payment,
 * disappearance and return. ItemRig wires the item to its own triggers and stamps what it sends
 * out with the scheduler's time, so tests can compare whole timelines. A table covers long and
 * short cooldowns; separate tests cover telling items apart, offering on entry, a video after a
 * refusal, and disposal. Expected times are in game seconds, reached by running the loop frame by
 * frame or with Loop.Advance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/EngineServices.h"
#include "level/rewarded/RewardedItemPM.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::ResourceType;
using Tidewren::RewardedItemPM;

// One item's members and the level events it hears, with every outcome
// stamped with the game time it came at.
struct ItemRig {
    // The chest flag picks the wiring: a chest hears refusals but has no exit trigger and no popup
    // of its own to hide, while a cart has those two and hears no refusal. The item keeps pointers
    // to the rig's members, so a rig must stay where it was built.
    ItemRig(Engine::Scheduler& scheduler, Tidewren::RewardedItemConfigData record, bool chest)
        : Record(std::move(record)), Services{.Scheduler = &scheduler}, _scheduler(scheduler) {
        // These subscriptions are made before the item exists, so nothing it raises can be missed.
        HideSub = HidePopup.Subscribe([this] { HidePopupAt.push_back(Now()); });
        OpenSub = Open.Subscribe([this] { OpenAt.push_back(Now()); });
        CallSub = CallRewardedPopup.SubscribeWithSkip(
            [this](Tidewren::IRewardedTrigger* const& trigger,
                   const Tidewren::RewardedItemConfigData* const& offered) {
                Offers.push_back({trigger, offered});
            });
        PaidSub = OnResourceRewarded.SubscribeWithSkip([this](const Tidewren::ReceivedResourcesInfo& info) {
            Paid.push_back({Now(), info});
        });
        Pm = std::make_unique<RewardedItemPM>(
            RewardedItemPM::Ctx{.OnPlayerTrigger = &Enter,
                                .OnPlayerExitTrigger = chest ? nullptr : &Exit,
                                .OnRewardedAdWatched = &Watched,
                                .OnResourceRewarded = &OnResourceRewarded,
                                .OnRewardRefused = chest ? &Refused : nullptr,
                                .CallRewardedPopup = &CallRewardedPopup,
                                .HidePopup = chest ? nullptr : &HidePopup,
                                .Visible = &Visible,
                                .Open = &Open,
                                .RewardedConfigData = &Record,
                                .AdPlacement = chest ? "Coins" : "Food",
                                .Services = &Services});
        // Made after the item, so whatever its constructor does to Visible is left out and only
        // later changes are stamped.
        VisibleSub = Visible.SubscribeWithSkip(
            [this](const bool& shown) { (shown ? ShownAt : HiddenAt).push_back(Now()); });
    }
    // Disposes while the triggers are still alive. A test may have disposed the item already, so
    // Dispose has to stand a second call.
    ~ItemRig() { Pm->Dispose(); }
    double Now() const { return _scheduler.Time().TimeSeconds(); }

    struct Payment {
        double At;
        Tidewren::ReceivedResourcesInfo Info;
    };
    struct Offer {
        Tidewren::IRewardedTrigger* Trigger;
        const Tidewren::RewardedItemConfigData* Record;
    };

    // The item is given this member's address, and a refusal names its item by that address.
    Tidewren::RewardedItemConfigData Record;
    Tidewren::Tools::EngineServices Services;
    Tidewren::Tools::ReactiveTrigger Enter, Exit, HidePopup, Open;
    Tidewren::Tools::ReactiveEvent<Tidewren::IRewardedTrigger*> Watched;
    Tidewren::Tools::ReactiveEvent<const Tidewren::RewardedItemConfigData*> Refused;
    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> OnResourceRewarded;
    Tidewren::Tools::ReactiveEvent<Tidewren::IRewardedTrigger*, const Tidewren::RewardedItemConfigData*>
        CallRewardedPopup;
    Engine::ReactiveProperty<bool> Visible{false};
    std::vector<double> HidePopupAt, OpenAt, ShownAt, HiddenAt;
    std::vector<Offer> Offers;
    std::vector<Payment> Paid;
    std::unique_ptr<RewardedItemPM> Pm;
    Engine::Subscription HideSub, OpenSub, VisibleSub, CallSub, PaidSub;

private:
    Engine::Scheduler& _scheduler;
};

// The two amounts differ so that a payment shows its cause: 20 for a watched video, 10 for a
// refusal.
Tidewren::RewardedItemConfigData Record(ResourceType type, std::int32_t cooldown) {
    return {.RewardedAmount = 20, .BaseAmount = 10, .ResourceType = type, .Cooldown = cooldown};
}

class RewardedItemPMTest : public Testing::LoopFixture {
protected:
    // Whole-frame times, as the timers fire at the first frame due.
    static void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected,
                            const char* what) {
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop
        // from indexing past a shorter list. The 0.02 s tolerance is a little over one frame at 60
        // frames a second.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.02) << what;
    }
};

// Times count from the video or refusal. An empty list means the event must not happen at all, as
// with HidePopup for a chest or Invisible after a short cooldown.
struct TimelineRow {
    const char* Name;
    bool Watched;  // else refused in the chest popup
    std::int32_t Cooldown;
    std::vector<double> HidePopup;
    std::vector<double> Open;
    std::int32_t Amount;
    double PaidAt;
    std::vector<double> Invisible;
    double OfferedAgainAt;
};

class RewardedItemTimelineTest : public RewardedItemPMTest,
                                 public ::testing::WithParamInterface<TimelineRow> {};

// Seconds from the watched event (or the refusal) at t = 1.
TEST_P(RewardedItemTimelineTest, FollowsItsTimeline) {
    const TimelineRow& row = GetParam();
    ItemRig item(Scheduler, Record(row.Watched ? ResourceType::Apple : ResourceType::Coin, row.Cooldown),
                 !row.Watched);
    Loop.Advance(1.0);
    const double start = item.Now();
    if (row.Watched) {
        item.Watched.Invoke(item.Pm.get());
    } else {
        item.Refused.Invoke(&item.Record);
    }
    std::optional<double> offeredAgain;
    // Runs 4.5 s past the cooldown, enough for the extra second a watched item takes to open. A
    // cooldown of 60 gives 64.5 * 60 = 3870 frames, past the latest return at 61.0.
    const int frames = static_cast<int>((static_cast<double>(row.Cooldown) + 4.5) * 60.0);
    for (int frame = 0; frame < frames; ++frame) {
        Loop.RunFrames(1);
        // About 1.5 s in, when the item has opened in each row and the earliest return, at 3.0, is
        // still ahead.
        if (frame == 90)
            item.Enter.Invoke();  // within the opening: nothing is offered
        // A watched item stays interactable until it opens a second later. Without the OpenAt
        // check the first frame would be taken for the return.
        if (!offeredAgain && item.Pm->IsInteractable() && !item.OpenAt.empty())
            offeredAgain = item.Now() - start;
    }

    auto relative = [start](std::vector<double> times) {
        for (double& t : times) t -= start;
        return times;
    };
    ExpectTimes(relative(item.HidePopupAt), row.HidePopup, "hide popup");
    ExpectTimes(relative(item.OpenAt), row.Open, "open");
    ASSERT_EQ(item.Paid.size(), 1u);
    EXPECT_EQ(item.Paid[0].Info.ResourceType, item.Record.ResourceType);
    EXPECT_EQ(item.Paid[0].Info.Amount, row.Amount);
    EXPECT_NEAR(item.Paid[0].At - start, row.PaidAt, 0.02);
    ExpectTimes(relative(item.HiddenAt), row.Invisible, "model hidden");
    ASSERT_TRUE(offeredAgain.has_value());
    EXPECT_NEAR(*offeredAgain, row.OfferedAgainAt, 0.02);
    EXPECT_TRUE(item.Visible.Value()) << "shown when offered again";
    EXPECT_TRUE(item.Offers.empty()) << "entering while it opened offered nothing";
    EXPECT_TRUE(item.Pm->IsInteractable());
}

// All times follow from the opening, which comes at 1.0 after a video and at 0.0 after a refusal.
// Payment is 1.5 s later, the model goes after 3.2 s, and the item returns when the cooldown has
// run from the opening. WatchedLongCooldown thus gives 2.5, 4.2 and 61.0. With a cooldown of 3 the
// return beats the 3.2 s mark and the model never hides; with 4 it is away for 0.8 s.
INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardedItemTimelineTest,
    ::testing::Values(TimelineRow{"WatchedLongCooldown", true, 60, {0.0}, {1.0}, 20, 2.5, {4.2}, 61.0},
                      TimelineRow{"RefusedLongCooldown", false, 60, {}, {0.0}, 10, 1.5, {3.2}, 60.0},
                      // Offered again before the model would vanish: it stays in view.
                      TimelineRow{"WatchedShortCooldown", true, 2, {0.0}, {1.0}, 20, 2.5, {}, 3.0},
                      TimelineRow{"RefusedShortCooldown", false, 3, {}, {0.0}, 10, 1.5, {}, 3.0},
                      TimelineRow{"RefusedCooldownAtTheMinimum", false, 4, {}, {0.0}, 10, 1.5, {3.2}, 4.0}),
    [](const ::testing::TestParamInfo<TimelineRow>& row) { return std::string(row.param.Name); });

TEST_F(RewardedItemPMTest, ItemsWithEqualRecordsStayApart) {
    ItemRig first(Scheduler, Record(ResourceType::Coin, 60), true);
    ItemRig second(Scheduler, Record(ResourceType::Coin, 60), true);
    // Sends the second item's identity over the first item's triggers, as if both shared one bus.
    // The records are equal in value, so only the pointers can keep the items apart.
    first.Watched.Invoke(second.Pm.get());
    first.Refused.Invoke(&second.Record);
    Loop.Advance(5.0);
    EXPECT_TRUE(first.Paid.empty()) << "another item's video and refusal pay nothing here";
    EXPECT_TRUE(first.OpenAt.empty());
    EXPECT_TRUE(first.Pm->IsInteractable());
    second.Refused.Invoke(&second.Record);
    Loop.Advance(2.0);
    ASSERT_EQ(second.Paid.size(), 1u);
    EXPECT_EQ(second.Paid[0].Info.Amount, 10);
}

// The volume stays on while the model is away: entering offers the item
// only while it offers itself, and a player still inside when it comes
// back is offered nothing until they walk in again.
TEST_F(RewardedItemPMTest, OnlyAnOfferingItemCallsItsPopupAndOnlyOnEntering) {
    ItemRig cart(Scheduler, Record(ResourceType::Cow, 10), false);
    cart.Enter.Invoke();
    ASSERT_EQ(cart.Offers.size(), 1u);
    EXPECT_EQ(cart.Offers[0].Trigger, cart.Pm.get());
    EXPECT_EQ(cart.Offers[0].Record, &cart.Record);
    EXPECT_EQ(cart.Pm->AdPlacement(), "Food");
    // With a cooldown of 10 the cart opens at 1.0, vanishes at 4.2 and returns at 11.0. The
    // entries below fall at 0.5, 1.5 and 5.5, and the check for its return at 11.5.
    cart.Watched.Invoke(cart.Pm.get());
    Loop.Advance(0.5);
    cart.Enter.Invoke();
    EXPECT_EQ(cart.Offers.size(), 2u) << "before its opening it still offers itself";
    Loop.Advance(1.0);
    cart.Enter.Invoke();
    Loop.Advance(4.0);
    cart.Enter.Invoke();
    EXPECT_EQ(cart.Offers.size(), 2u) << "opening and hidden: nothing offered";
    Loop.Advance(6.0);
    EXPECT_TRUE(cart.Pm->IsInteractable());
    EXPECT_EQ(cart.Offers.size(), 2u) << "standing inside when it comes back";
    cart.Exit.Invoke();
    cart.Enter.Invoke();
    EXPECT_EQ(cart.Offers.size(), 3u);
}

TEST_F(RewardedItemPMTest, AVideoWatchedAfterARefusalPaysBoth) {
    ItemRig chest(Scheduler, Record(ResourceType::Coin, 60), true);
    chest.Refused.Invoke(&chest.Record);
    Loop.Advance(0.5);
    // The refusal pays 10 at 1.5 s. The video, watched at 0.5, opens the chest again at 1.5 and
    // pays 20 at 3.0, so the second event must not cancel the first one's timers.
    chest.Watched.Invoke(chest.Pm.get());
    Loop.Advance(4.0);
    ASSERT_EQ(chest.Paid.size(), 2u);
    EXPECT_EQ(chest.Paid[0].Info.Amount, 10);
    EXPECT_EQ(chest.Paid[1].Info.Amount, 20);
    EXPECT_EQ(chest.OpenAt.size(), 2u);
}

TEST_F(RewardedItemPMTest, DisposedBeforeTheRewardPaysNothingAndLeavesNoTimer) {
    auto chest = std::make_unique<ItemRig>(Scheduler, Record(ResourceType::Coin, 60), true);
    chest->Watched.Invoke(chest->Pm.get());
    // The chest opened at 1.0 and would pay at 2.5, so disposal falls between the two with timers
    // still running.
    Loop.Advance(1.2);
    EXPECT_GT(chest->Pm->PendingTimerCount(), 0u);
    chest->Pm->Dispose();
    EXPECT_EQ(chest->Pm->PendingTimerCount(), 0u);
    // Goes past 61.0, when the item would have returned, so a timer left over from any stage would
    // have fired by then.
    Loop.Advance(70.0);
    EXPECT_TRUE(chest->Paid.empty());
    EXPECT_TRUE(chest->ShownAt.empty());
}

}  // namespace

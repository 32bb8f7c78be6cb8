/*
 * Exercises PlayerResourcesPM, which hands the player's resources to receivers and credits what
 * comes in. Requests go through Ask and OnResourceRequest, and a Receiver records what it was
 * given and in which frame; income goes through the swamped, traded, rewarded and pickable events.
 * Balances live in Amounts, while Popups and RevealCount collect what the purse announces.
 * Requests and rewards take effect inside Invoke, but swamped food and blocks and trader payments
 * wait for the loop to advance. Each test sets Config first, then calls MakePurse.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/EngineServices.h"
#include "content/IResourceReceiver.h"
#include "content/ResourceTypeNames.h"
#include "level/player/PlayerResourcesPM.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::ResourceType;

// Records every receipt with the frame it arrived in, so that the pace of hand-overs can be
// checked as well as their size.
class Receiver final : public Tidewren::IResourceReceiver {
public:
    struct Receipt {
        ResourceType Type;
        int Amount;
        std::int64_t Frame;
    };
    explicit Receiver(const Engine::FrameTime& time) : _time(time) {}
    void ReceiveResource(ResourceType type, int amount) override { Receipts.push_back({type, amount, _time.FrameCount}); }
    glm::vec3 GetReceiverPosition() const override { return glm::vec3(0.0f); }
    int Total() const {
        int total = 0;
        for (const Receipt& receipt : Receipts) total += receipt.Amount;
        return total;
    }
    std::vector<Receipt> Receipts;

private:
    // Held by reference, so the loop must outlive the receiver and each receipt sees the current
    // frame.
    const Engine::FrameTime& _time;
};

// The purse alone, on the bus members the player entity gives it, with
// every resource present at 0 as in the game.
class PlayerResourcesTest : public Testing::LoopFixture {
protected:
    PlayerResourcesTest() {
        for (const ResourceType type : Tidewren::AllResourceTypes()) {
            if (type != ResourceType::None) Amounts.Set(type, 0);
        }
        // The defaults make the arithmetic easy: the speed climbs 1, 2, 3, 4, 5 hand-overs per
        // second and stops there, and with no increase each hand-over is a single unit.
        Config.ResourceReceivingMinSpeed = 1.0f;
        Config.ResourceReceivingMaxSpeed = 5.0f;
        Config.ResourceReceivingSpeedAcceleration = 1.0f;
        Config.ResourceReceivingAmountIncrease = 0.0f;
        // Collects pop-up announcements from now on; the tests look at them in the order raised.
        Received = OnResourcesReceived.SubscribeWithSkip(
            [this](const Tidewren::ReceivedResourcesInfo& info) { Popups.push_back(info); });
        Reveals = OnAnimalSwamped.Subscribe([this] { ++RevealCount; });
    }
    // Tests that disposed the purse themselves reach this too, so Dispose has to allow a second
    // call.
    ~PlayerResourcesTest() override {
        if (Purse) Purse->Dispose();
    }

    Tidewren::Tools::EngineServices Services{.Log = &Log, .Scheduler = &Scheduler};
    // Call it after the last change to Config. Flights is null, so a resource reaches its receiver
    // in the same frame as the request.
    void MakePurse() {
        Purse = std::make_unique<Tidewren::PlayerResourcesPM>(Tidewren::PlayerResourcesPM::Ctx{
            .OnResourceTraded = &OnResourceTraded,
            .OnResourceRewarded = &OnResourceRewarded,
            .OnResourceSwamped = &OnResourceSwamped,
            .OnResourceRequest = &OnResourceRequest,
            .OnPickableResourceTrigger = &OnPickable,
            .OnResourceTransferComplete = &OnTransferComplete,
            .OnResourcesReceived = &OnResourcesReceived,
            .ResourcesAmount = &Amounts,
            .OnAnimalSwamped = &OnAnimalSwamped,
            .PlayerConfigData = Config,
            .Flights = nullptr,
            .Services = &Services});
    }
    void Ask(Receiver& receiver, ResourceType type,
             std::int32_t most = Tidewren::ResourceRequestInfo::UnlimitedAmount) {
        OnResourceRequest.Invoke({&receiver, type, most, glm::vec3(0.0f)});
    }
    // A missing entry reads as -1, which no test expects, so it cannot be mistaken for a balance
    // of 0.
    int Amount(ResourceType type) const { return Amounts.Get(type).value_or(-1); }

    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> OnResourceTraded, OnResourceRewarded,
        OnResourcesReceived;
    Tidewren::Tools::ReactiveEvent<ResourceType> OnResourceSwamped, OnTransferComplete;
    Tidewren::Tools::ReactiveEvent<Tidewren::ResourceRequestInfo> OnResourceRequest;
    Tidewren::Tools::ReactiveEvent<Tidewren::IPickableResource*> OnPickable;
    Tidewren::Tools::ReactiveTrigger OnAnimalSwamped;
    Engine::ReactiveDictionary<ResourceType, std::int32_t> Amounts;
    Tidewren::PlayerConfigData Config;
    std::unique_ptr<Tidewren::PlayerResourcesPM> Purse;
    std::vector<Tidewren::ReceivedResourcesInfo> Popups;
    int RevealCount = 0;
    // Declared last, so the subscriptions end before the events and the collections their
    // callbacks write to are destroyed.
    Engine::Subscription Received, Reveals;
};

TEST_F(PlayerResourcesTest, TheHandOverPaceAcceleratesToItsMaximum) {
    MakePurse();
    Amounts.Set(ResourceType::Crystal, 100);
    Receiver trader(Loop.Time());
    Loop.RunFrames(1);
    // The EveryFrame callback first runs in the frame after this one, so that frame counts as
    // zero.
    const std::int64_t start = Frame() + 1;
    auto asking = Scheduler.EveryFrame([&] { Ask(trader, ResourceType::Crystal); });
    Loop.Advance(2.0);
    // At once, then after 1/2, 1/3, 1/4 and 1/5 s, then every 1/5 s (frames at 60 fps).
    const std::int64_t expected[] = {0, 30, 50, 65, 77, 89, 101, 113};
    ASSERT_GE(trader.Receipts.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(trader.Receipts[i].Frame - start, expected[i]) << "hand-over " << i;
        EXPECT_EQ(trader.Receipts[i].Amount, 1);
    }
    // Compares against the total and not a fixed number, because the asking goes on for the full 2
    // s, past the hand-overs listed.
    EXPECT_EQ(Amount(ResourceType::Crystal), 100 - trader.Total()) << "what leaves the purse reaches the receiver";
}

TEST_F(PlayerResourcesTest, ThePaceStartsAgainAfterAPauseOrAtAnotherReceiver) {
    MakePurse();
    Amounts.Set(ResourceType::Coin, 50);
    Receiver zone(Loop.Time()), farm(Loop.Time());
    Loop.RunFrames(1);
    Ask(zone, ResourceType::Coin);
    Loop.RunFrames(1);
    Ask(zone, ResourceType::Coin);  // too soon: the interval is 1/2 s now
    EXPECT_EQ(zone.Receipts.size(), 1u);
    // The first hand-over raised the speed from 1 to 2; the refused request did not raise it
    // further.
    EXPECT_FLOAT_EQ(Purse->ReceivingSpeed(), 2.0f);

    Loop.Advance(2.1);  // more than two intervals of the first hand-over
    // The purse lets go of the receiver by itself as time passes; no request was made in between.
    EXPECT_FALSE(Purse->HasCurrentReceiver());
    Ask(zone, ResourceType::Coin);
    EXPECT_EQ(zone.Receipts.size(), 2u) << "back after a pause: at once";
    EXPECT_FLOAT_EQ(Purse->ReceivingSpeed(), 2.0f) << "from the minimum again";
    // A frame serves one request, so a new frame is needed before the farm asks; otherwise it
    // would be turned away for that reason and not for its pace.
    Loop.RunFrames(1);
    Ask(farm, ResourceType::Coin);
    EXPECT_EQ(farm.Receipts.size(), 1u) << "another receiver is served at once";
    EXPECT_FLOAT_EQ(Purse->ReceivingSpeed(), 2.0f);
}

TEST_F(PlayerResourcesTest, AHandOverGivesNoMoreThanTheReceiverMissesOrThePlayerHolds) {
    // The size starts at 1 and grows by 3 before each hand-over: 4, 7, then 10. The speed goes
    // from 1 to its cap of 100 at once, an interval of 0.01 s, which is shorter than a frame, so
    // asking in each frame is always in time.
    Config.ResourceReceivingAmountIncrease = 3.0f;
    Config.ResourceReceivingMaxSpeed = 100.0f;
    Config.ResourceReceivingSpeedAcceleration = 100.0f;
    MakePurse();
    Amounts.Set(ResourceType::Coin, 40);
    Receiver zone(Loop.Time());
    for (int i = 0; i < 3; ++i) {
        Ask(zone, ResourceType::Coin, 100);
        Loop.RunFrames(1);
    }
    EXPECT_FLOAT_EQ(Purse->ReceivingValue(), 10.0f);
    // The size would grow to 13 here, but the limit of 3 cuts it, and the purse keeps the cut
    // value as its new size.
    Ask(zone, ResourceType::Coin, 3);
    EXPECT_EQ(zone.Receipts.back().Amount, 3) << "3 coins missing: exactly 3";
    EXPECT_FLOAT_EQ(Purse->ReceivingValue(), 3.0f);

    Amounts.Set(ResourceType::Block, 2);
    Receiver foundation(Loop.Time());
    // The first request takes both blocks, as a size of 4 is cut to the 2 held. The remaining
    // requests find nothing and must neither give more nor push the balance below zero.
    for (int i = 0; i < 10; ++i) {
        Loop.Advance(0.1);
        Ask(foundation, ResourceType::Block, 10);
    }
    EXPECT_EQ(foundation.Total(), 2) << "only what is held";
    EXPECT_EQ(Amount(ResourceType::Block), 0);
}

// Amounts that single precision cannot hold exactly: the first hand-over of
// a size grown past everything gives exactly what is held, or exactly what
// the receiver misses, never more and never a wrapped count.
TEST_F(PlayerResourcesTest, AHugeHandOverGivesExactlyWhatIsHeldOrMissed) {
    struct Case {
        std::int32_t Held;
        std::int32_t MaxAmount;
        std::int32_t Given;
    };
    // Around 2^24 a float begins to skip odd numbers, and 16777217 would become 16777216. 33554435
    // would become 33554436, one more than is held. 2147483647 would become 2147483648, which no
    // longer fits in 32 bits, and 33554433 would become 33554432, one too few.
    const Case cases[] = {
        {16777217, Tidewren::ResourceRequestInfo::UnlimitedAmount, 16777217},  // 2^24 + 1
        {33554435, Tidewren::ResourceRequestInfo::UnlimitedAmount, 33554435},  // rounds up in a float
        {2147483647, Tidewren::ResourceRequestInfo::UnlimitedAmount, 2147483647},
        {2147483647, 33554433, 33554433},  // a zone missing 2^25 + 1 coins
    };
    // The first size is 1 plus this, far above the largest 32-bit amount, so the holding or the
    // request sets the limit in each case.
    Config.ResourceReceivingAmountIncrease = 1e10f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Held) + " held, " + std::to_string(c.MaxAmount) + " taken at most");
        MakePurse();
        Amounts.Set(ResourceType::Crystal, c.Held);
        Receiver receiver(Loop.Time());
        Ask(receiver, ResourceType::Crystal, c.MaxAmount);
        ASSERT_EQ(receiver.Receipts.size(), 1u);
        EXPECT_EQ(receiver.Receipts[0].Amount, c.Given);
        EXPECT_EQ(Amount(ResourceType::Crystal), c.Held - c.Given);
        // The next purse listens on the same events, so this one is detached before it is made.
        Purse->Dispose();
        Loop.RunFrames(1);
    }
}

TEST_F(PlayerResourcesTest, ASizeBelowOneHandsNothing) {
    // The size becomes 1 - 4 = -3 before the first hand-over. Handing that over would take coins
    // from the receiver and add them to the purse.
    Config.ResourceReceivingAmountIncrease = -4.0f;
    MakePurse();
    Amounts.Set(ResourceType::Coin, 7);
    Receiver zone(Loop.Time()), broken(Loop.Time());
    Ask(zone, ResourceType::Coin);
    Loop.Advance(1.0);
    // Here the limit is negative as well, and it must be refused in the same way.
    Ask(broken, ResourceType::Coin, -5);
    EXPECT_TRUE(zone.Receipts.empty());
    EXPECT_TRUE(broken.Receipts.empty());
    EXPECT_EQ(Amount(ResourceType::Coin), 7) << "nothing added, nothing lost";
}

TEST_F(PlayerResourcesTest, OneRequestPerFrameAndARefusalDoesNotCount) {
    MakePurse();
    Amounts.Set(ResourceType::Coin, 10);
    Receiver first(Loop.Time()), second(Loop.Time());
    Loop.RunFrames(1);
    Ask(first, ResourceType::Block);  // none held: refused
    Ask(second, ResourceType::Coin);
    EXPECT_TRUE(first.Receipts.empty());
    EXPECT_EQ(second.Receipts.size(), 1u) << "the refusal left the frame's request free";
    // The next two requests share one frame and the purse holds enough for both, so the second is
    // turned away for coming second and not for a lack of coins.
    Loop.RunFrames(1);
    Ask(first, ResourceType::Coin);
    Ask(second, ResourceType::Coin);
    EXPECT_EQ(first.Receipts.size(), 1u);
    EXPECT_EQ(second.Receipts.size(), 1u) << "the first asker of the frame is served, the second ignored";
    Loop.RunFrames(1);
    Ask(first, ResourceType::None);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "Requested resource is none"), 1);
}

TEST_F(PlayerResourcesTest, SwampedPiecesAreCreditedInOneSumPerType) {
    MakePurse();
    // Each piece restarts a wait of 0.2 s. The last one falls at 0.4 s, so nothing is credited by
    // 0.5 s although the first piece is long past its own wait; at 0.6 s the five arrive as one
    // sum.
    for (int i = 0; i < 5; ++i) {
        OnResourceSwamped.Invoke(ResourceType::Apple);
        Loop.Advance(0.1);
    }
    EXPECT_EQ(Amount(ResourceType::Apple), 0) << "not before 0.2 s after the last piece";
    Loop.Advance(0.1);
    EXPECT_EQ(Amount(ResourceType::Apple), 5);
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(Popups[0], (Tidewren::ReceivedResourcesInfo{ResourceType::Apple, 5}));

    Popups.clear();
    OnResourceSwamped.Invoke(ResourceType::Block);
    Loop.Advance(0.1);
    // An apple arriving while the block still waits must not change the block's type or join its
    // sum.
    OnResourceSwamped.Invoke(ResourceType::Apple);
    Loop.Advance(0.3);
    EXPECT_EQ(Amount(ResourceType::Block), 1) << "a block stays a block";
    EXPECT_EQ(Amount(ResourceType::Apple), 6);
    EXPECT_EQ(Popups.size(), 2u) << "one pop-up per type";

    // None had no entry to begin with, so Contains shows that the purse did not create one.
    OnResourceSwamped.Invoke(ResourceType::None);
    Loop.Advance(0.3);
    EXPECT_FALSE(Amounts.Contains(ResourceType::None)) << "None never reaches the amounts";
}

TEST_F(PlayerResourcesTest, AnimalsCountAtOnceWithTheRevealAndNoPopUp) {
    MakePurse();
    // No frame runs before the checks, so an animal skips the wait that food and blocks go
    // through.
    OnResourceSwamped.Invoke(ResourceType::Cow);
    EXPECT_EQ(Amount(ResourceType::Cow), 1);
    EXPECT_EQ(RevealCount, 1);
    EXPECT_TRUE(Popups.empty());
    // A reward is credited at once too, but unlike a swamped animal it is announced as a pop-up.
    OnResourceRewarded.Invoke({ResourceType::Panda, 2});
    EXPECT_EQ(Amount(ResourceType::Panda), 2);
    ASSERT_EQ(Popups.size(), 1u) << "a reward raises the pop-up event; the view shows nothing for animals";
    EXPECT_EQ(Popups[0].ResourceType, ResourceType::Panda);
}

TEST_F(PlayerResourcesTest, TraderPaymentsAreSummedAndZeroShowsNothing) {
    MakePurse();
    OnResourceTraded.Invoke({ResourceType::Coin, 10});
    Loop.Advance(0.3);
    OnResourceTraded.Invoke({ResourceType::Coin, 10});
    // By now 0.65 s have passed since the first payment and 0.35 s since the second. The balance
    // is still 0, so the second payment restarted the wait; it ends before 0.45 s, with 10 + 10
    // credited together.
    Loop.Advance(0.35);
    EXPECT_EQ(Amount(ResourceType::Coin), 0);
    Loop.Advance(0.1);
    EXPECT_EQ(Amount(ResourceType::Coin), 20);
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(Popups[0].Amount, 20);
    OnResourceTraded.Invoke({ResourceType::Coin, 0});
    Loop.Advance(0.5);
    // The count is still the one from the earlier sum of 20.
    EXPECT_EQ(Popups.size(), 1u) << "no +0";
}

TEST_F(PlayerResourcesTest, ALooseResourceIsCreditedOnceAndDisposingDropsWhatIsPending) {
    struct Loose final : Tidewren::IPickableResource {
        // Inside this struct the method's name hides the type of the same name, which is why the
        // type is written with its namespace.
        Tidewren::ResourceType ResourceType() const override { return Tidewren::ResourceType::Crystal; }
        void OnPickedUp() override { ++PickUps; }
        // Turns true with the first pick-up, which lets a second contact be recognised as a
        // repeat.
        bool WasPickedUp() const override { return PickUps > 0; }
        int PickUps = 0;
    };
    MakePurse();
    Loose crystal;
    OnPickable.Invoke(&crystal);
    OnPickable.Invoke(&crystal);  // a second contact of the same crystal
    EXPECT_EQ(Amount(ResourceType::Crystal), 1);
    EXPECT_EQ(crystal.PickUps, 1);

    OnResourceSwamped.Invoke(ResourceType::Block);
    // Disposed while the block is still within its 0.2 s wait; the 0.5 s that follow would be
    // ample for the credit if it had survived.
    Purse->Dispose();
    Loop.Advance(0.5);
    EXPECT_EQ(Amount(ResourceType::Block), 0) << "a credit still pending is lost with the purse";
}

TEST_F(PlayerResourcesTest, AmountsSaturateInsteadOfOverflowing) {
    MakePurse();
    Amounts.Set(ResourceType::Coin, 2147483000);
    // The plain sum would be 2148483000, above the 32-bit maximum of 2147483647, and would wrap to
    // a negative balance. The purse stops at the maximum.
    OnResourceRewarded.Invoke({ResourceType::Coin, 1000000});
    EXPECT_EQ(Amount(ResourceType::Coin), 2147483647);
}

}  // namespace

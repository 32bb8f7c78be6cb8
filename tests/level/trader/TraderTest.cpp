/*
 * Sells crystals to a trader with the real player and checks what is paid, how fast and what the
 * player sees of it. The player asks for a hand-over while standing in the trigger, the trader
 * turns the crystals it receives into coins on OnResourceTraded, and the player's purse and
 * pop-ups follow from that. The fixture records the payments with their times and the coin
 * pop-ups. Player speeds and template paths are set before Start, which builds the player first
 * and the trader second; crystals and position come after it.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <glm/geometric.hpp>

#include "engine/scene/Rotation.h"
#include "level/handover/HandOverSpotView.h"
#include "level/player/PlayerFixture.h"
#include "level/trader/TraderEntity.h"
#include "level/trader/TraderPM.h"

namespace {

using Tidewren::ResourceType;

// The shipped trader facing the player's start, the real player on the
// level's trade event, its payments and pop-ups recorded.
class TraderTest : public Testing::PlayerFixture {
protected:
    TraderTest() {
        Content.TraderPrefabRef.Path = "templates/trader.json";
        Ship("templates/trader.json");
        Content.SharingResources.CrystalPrefab.Path = "templates/tokens/crystal.json";
        Ship("templates/tokens/crystal.json");
        Record.InstanceID = 300006;
        Record.LocalPosition = {6.0f, 0.0f, 2.0f};
        // The half turn points the trader's front towards negative z, so a spot 1.7 in front of z
        // = 2 lies at about z = 0.3.
        Record.LocalRotation = Engine::EulerDegreesToRotation({0.0f, 180.0f, 0.0f});
        Payments = OnResourceTraded.SubscribeWithSkip([this](const Tidewren::ReceivedResourcesInfo& paid) {
            Paid.push_back(paid);
            PaidAt.push_back(Loop.Time().TimeSeconds());
        });
    }
    ~TraderTest() override { Trader.Dispose(); }

    // The coefficient goes into the settings before anything is built. The player must exist
    // before its received event can be subscribed to.
    void Start(float tradeCoef = 1.0f) {
        Content.Settings.TraderSettings.TradeCoef = tradeCoef;
        StartPlayer();
        ASSERT_NE(PlayerObject(), nullptr);
        Shown = Player->OnResourcesReceived().SubscribeWithSkip([this](const Tidewren::ReceivedResourcesInfo& info) {
            if (info.ResourceType == ResourceType::Coin) CoinPopups.push_back(info.Amount);
        });
        auto start = Trader.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }
    // The middle of the spot in front of the stall, in the world.
    glm::vec3 TradingSpot() const { return Trader.View()->Object().TransformPoint({0.0f, 0.0f, 1.7f}); }
    void StandAtTrader() { PlayerObject()->SetPosition(TradingSpot()); }
    // Sets the purse to this amount; it does not add to it.
    void Hold(int crystals) { Resources.Set(ResourceType::Crystal, crystals); }
    // An absent entry gives -1, which keeps it apart from an amount of 0.
    int Amount(ResourceType type) const { return Resources.Get(type).value_or(-1); }
    // Coin pop-ups on the screen now.
    int CoinPopupsShown() const {
        int shown = 0;
        for (std::size_t i = 0; i < World.RootCount(); ++i) {
            // The pop-ups are looked up by name among the root objects, leaving out those already
            // destroyed but still listed.
            if (World.Root(i).Name() == "ReceiveCoinUI" && !World.Root(i).IsDestroyed()) ++shown;
        }
        return shown;
    }
    // Also checks on the way that every payment so far was made in coins.
    std::vector<int> PaidCoins() const {
        std::vector<int> coins;
        for (const auto& paid : Paid) {
            EXPECT_EQ(paid.ResourceType, ResourceType::Coin);
            coins.push_back(paid.Amount);
        }
        return coins;
    }

    Tidewren::TraderConfigData Record;
    Tidewren::TraderEntity Trader{{.TraderConfigData = &Record,
                                   .Content = &Content,
                                   .ParentTransform = nullptr,
                                   .OnResourceTraded = &OnResourceTraded,
                                   .Services = &Services}};
    std::vector<Tidewren::ReceivedResourcesInfo> Paid;
    std::vector<double> PaidAt;
    std::vector<int> CoinPopups;
    Engine::Subscription Payments, Shown;
};

// Payments lists the coins of each hand-over in order, zeros included, and Coins is their sum.
struct TradeRow {
    float TradeCoef;
    float AmountIncrease;  // 2 makes every hand-over 3 crystals
    int Held;
    std::vector<int> Payments;
    int Coins;
};

void PrintTo(const TradeRow& row, std::ostream* out) {
    *out << "TradeCoef " << row.TradeCoef << ", " << row.Held << " held";
}

class TraderTradeTest : public TraderTest, public ::testing::WithParamInterface<TradeRow> {};

TEST_P(TraderTradeTest, EachHandOverIsPaidOnItsOwnThroughThePurse) {
    const TradeRow& row = GetParam();
    // Starting at 4 and speeding up by 1 with each hand-over, three of them are done well within
    // the two seconds the test runs.
    Content.PlayerData.Player.ResourceReceivingMinSpeed = 4.0f;
    Content.PlayerData.Player.ResourceReceivingMaxSpeed = 20.0f;
    Content.PlayerData.Player.ResourceReceivingSpeedAcceleration = 1.0f;
    Content.PlayerData.Player.ResourceReceivingAmountIncrease = row.AmountIncrease;
    Start(row.TradeCoef);
    const int coinsBefore = Amount(ResourceType::Coin);
    Hold(row.Held);
    StandAtTrader();
    int mostPopupsShown = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Loop.RunFrames(1);
        // Sampled every frame, because a pop-up may be gone again by the end of the run.
        mostPopupsShown = std::max(mostPopupsShown, CoinPopupsShown());
    }
    // Compares payment by payment, not just the total, so a hand-over worth 0 coins must still be
    // announced.
    EXPECT_EQ(PaidCoins(), row.Payments);
    EXPECT_EQ(Amount(ResourceType::Crystal), 0) << "every crystal sold";
    EXPECT_EQ(Amount(ResourceType::Coin), coinsBefore + row.Coins);
    int shownSum = 0;
    for (const int shown : CoinPopups) {
        EXPECT_NE(shown, 0) << "a +0 pop-up";
        shownSum += shown;
    }
    EXPECT_EQ(shownSum, row.Coins);
    if (row.Coins == 0) EXPECT_EQ(mostPopupsShown, 0) << "nothing pops up for nothing";
    else EXPECT_GE(mostPopupsShown, 1);
}

// Truncation happens per hand-over: at 1.5, three crystals given together pay 4, while a single
// one pays 1. At 0.5, three single crystals pay 0 each, although together they would be worth 1.5.
INSTANTIATE_TEST_SUITE_P(
    ConversionTable, TraderTradeTest,
    ::testing::Values(TradeRow{1.0f, 0.0f, 3, {1, 1, 1}, 3},   // one coin a crystal
                      TradeRow{1.5f, 2.0f, 3, {4}, 4},         // 4.5 truncated
                      TradeRow{1.5f, 0.0f, 1, {1}, 1},         // 1.5 truncated
                      TradeRow{0.5f, 0.0f, 1, {0}, 0},         // paid nothing, said so
                      TradeRow{0.5f, 0.0f, 3, {0, 0, 0}, 0},   // no fraction carried over
                      TradeRow{2.0f, 0.0f, 3, {2, 2, 2}, 6}),   // twice the crystals
    // "Coef1_5_Held3_Payments1": the row in the test's name.
    [](const ::testing::TestParamInfo<TradeRow>& row) {
        // Test names take letters, digits and underscores, so 1.5 goes from "1.500000" to "1.5" to
        // "1_5", and 1 from "1.000000" to "1." to "1". Coefficient, amount held and number of
        // payments together keep the names distinct.
        std::string coef = std::to_string(row.param.TradeCoef);
        coef = coef.substr(0, coef.find_last_not_of('0') + 1);
        if (coef.back() == '.') coef.pop_back();
        for (char& c : coef) c = c == '.' ? '_' : c;
        return "Coef" + coef + "_Held" + std::to_string(row.param.Held) + "_Payments" +
               std::to_string(row.param.Payments.size());
    });

TEST_F(TraderTest, ThePlayerHandsCrystalsOverFasterTheLongerItStays) {
    // The speed is in hand-overs per second and grows by 1 with each: after the first payment it
    // is 2, then 3, 4 and 5, where the maximum holds it. That gives gaps of 1/2, 1/3, 1/4 and then
    // 1/5 s.
    Content.PlayerData.Player.ResourceReceivingMinSpeed = 1.0f;
    Content.PlayerData.Player.ResourceReceivingMaxSpeed = 5.0f;
    Content.PlayerData.Player.ResourceReceivingSpeedAcceleration = 1.0f;
    Start();
    // Ten crystals are more than two seconds can use up, so the purse does not end the series
    // early.
    Hold(10);
    std::vector<Tidewren::ResourceRequestInfo> asked;
    auto listening = Player->OnResourceRequest().SubscribeWithSkip(
        [&](const Tidewren::ResourceRequestInfo& request) { asked.push_back(request); });
    StandAtTrader();
    Loop.Advance(2.0);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].ResourceReceiver, Trader.View());
    EXPECT_EQ(asked[0].ResourceType, ResourceType::Crystal);
    // The largest integer means that the trader sets no limit of its own on a hand-over.
    EXPECT_EQ(asked[0].MaxAmount, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(asked[0].ReceiverPosition, Trader.View()->Object().Position());

    // Seven payments span six gaps, about 1.68 s in total, which fits into the two seconds.
    ASSERT_GE(PaidAt.size(), 7u);
    const std::vector<double> gaps{1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 5, 1.0 / 5};
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // Payments fall on frames, so a gap may be off by up to one frame.
        EXPECT_NEAR(PaidAt[i + 1] - PaidAt[i], gaps[i], 1.0 / 60 + 1e-9) << "hand-over " << i + 1;
    }
    EXPECT_EQ(PaidCoins(), std::vector<int>(PaidAt.size(), 1));
}

TEST_F(TraderTest, APlayerWithoutCrystalsIsAskedEveryStepAndNothingHappens) {
    Start();
    const int coins = Amount(ResourceType::Coin);
    int asked = 0;
    auto listening = Player->OnResourceRequest().SubscribeWithSkip([&](const Tidewren::ResourceRequestInfo&) { ++asked; });
    StandAtTrader();
    Loop.RunFrames(1);
    // The first frame lets the player enter the trigger; the count starts afresh after it so that
    // it covers exactly one second, or 50 steps of 0.02 s.
    asked = 0;
    Loop.Advance(1.0);
    EXPECT_EQ(asked, 50) << "once a physics step";
    EXPECT_TRUE(Paid.empty());
    EXPECT_EQ(Amount(ResourceType::Coin), coins);
    EXPECT_EQ(Amount(ResourceType::Crystal), 0);
    EXPECT_TRUE(CoinPopups.empty());
}

TEST_F(TraderTest, ThePlayerWalksUpToTheStallFromTheFrontAndIsStoppedByIt) {
    Start();
    Hold(2);
    const glm::vec3 front = Trader.View()->Object().Forward();
    PlayerObject()->SetPosition(TradingSpot() + front * 5.0f);
    // The joystick's two values are world x and z, so the negated front walks the player straight
    // at the stall, from 5 units before the spot.
    Joystick.SetValue({-front.x, -front.z});
    Loop.Advance(3.0);
    Joystick.SetValue({0.0f, 0.0f});
    EXPECT_EQ(Amount(ResourceType::Crystal), 0) << "it reached the trading spot";
    const glm::vec3 local = Trader.View()->Object().InverseTransformPoint(PlayerObject()->Position());
    // The stick pushes on past the spot at 1.7 until the stall stops the player. A value above 0.7
    // means it is still on the front side and has not gone through.
    EXPECT_GT(local.z, 0.7f) << "the stall is solid: the player stands in front of it";
}

TEST_F(TraderTest, ItIsPlacedUnderItsParentAndOnlyTakesCrystals) {
    Engine::SceneObject& zone = World.CreateObject("Unlocked");
    zone.SetPosition({0.0f, 0.0f, 16.0f});
    // A second trader beside the fixture's own, on the same event, so its payments land in Paid as
    // well. The destructor does not know it, and the test disposes of it by hand.
    Tidewren::TraderEntity placed{{.TraderConfigData = &Record,
                                   .Content = &Content,
                                   .ParentTransform = &zone,
                                   .OnResourceTraded = &OnResourceTraded,
                                   .Services = &Services}};
    Start();
    auto start = placed.InitializeAsync();
    for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
    ASSERT_NE(placed.View(), nullptr);
    Engine::SceneObject& object = placed.View()->Object();
    EXPECT_EQ(object.Parent(), &zone);
    EXPECT_EQ(object.LocalPosition(), Record.LocalPosition);
    EXPECT_EQ(object.Name(), "Trader_300006");
    // The parent's z of 16 plus the record's 2 makes 18; x stays at 6.
    EXPECT_NEAR(glm::distance(object.Position(), glm::vec3(6.0f, 0.0f, 18.0f)), 0.0f, 1e-5f);

    placed.View()->ReceiveResource(ResourceType::Coin, 5);
    placed.View()->ReceiveResource(ResourceType::Block, 5);
    EXPECT_TRUE(Paid.empty()) << "not crystals: ignored";
    // Called directly, without the player, and paid at the default coefficient of 1: two crystals,
    // two coins, in one payment.
    placed.View()->ReceiveResource(ResourceType::Crystal, 2);
    EXPECT_EQ(PaidCoins(), std::vector<int>{2});

    // Taken before Dispose, since the handle can still be asked after the object is gone and the
    // reference cannot.
    Engine::ObjectHandle handle = object.Handle();
    placed.Dispose();
    EXPECT_FALSE(handle.IsAlive()) << "its object goes with it";
}

TEST_F(TraderTest, WithoutItsTemplateATraderHasNoViewAndSaysSo) {
    // The path is replaced before Start loads the template. Loading must still finish, as Start
    // asserts, but it leaves the trader without a view.
    Content.TraderPrefabRef.Path = "templates/missing.json";
    Start();
    EXPECT_EQ(Trader.View(), nullptr);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "trader 300006"), 1);
    // The player stays where it is, because TradingSpot needs the view that is absent here.
    // Running on with crystals in the purse must neither crash nor pay.
    Hold(3);
    Loop.Advance(1.0);
    EXPECT_TRUE(Paid.empty());
}

TEST(TraderCoins, TheProductIsSinglePrecisionTruncatedAndKeptInRange) {
    struct Row {
        float Coef;
        std::int32_t Crystals;
        std::int32_t Coins;
    };
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so the last
    // rows need handling before the conversion. A product of -8 gives 0, as does NaN, and three
    // times the largest integer gives the largest integer.
    const Row rows[] = {
        {1.0f, 7, 7},
        {1.5f, 3, 4},
        {0.5f, 1, 0},
        {0.7f, 10, 7},  // 0.7f × 10 rounds to 7 in single precision (6.99… in double)
        {0.0f, 5, 0},
        {3.0f, most, most},  // saturates instead of overflowing
        {-2.0f, 4, 0},       // a trader never takes coins
        {std::nanf(""), 4, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Tidewren::TraderPM::CoinsFor(row.Coef, row.Crystals), row.Coins)
            << row.Coef << " x " << row.Crystals;
    }
}

// The mat's outline is what the player sees around the character while
// selling: lit as long as the player stands in the trigger, filling while
// the crystals go, calm once the player walks off.
TEST_F(TraderTest, TheMarkedMatLightsAndFillsWhileThePlayerSells) {
    // Equal minimum and maximum speeds give a steady four hand-overs a second. Six crystals then
    // take about 1.5 s, so the sale is still running when the mat is checked after 30 frames.
    Content.PlayerData.Player.ResourceReceivingMinSpeed = 4.0f;
    Content.PlayerData.Player.ResourceReceivingMaxSpeed = 4.0f;
    Start();
    const Tidewren::HandOverSpotView* spot = Tidewren::FindHandOverSpot(Trader.View()->Object());
    ASSERT_NE(spot, nullptr);
    Hold(6);
    // Half a second away from the stall first, to show that the mat is dark and empty with
    // crystals in the purse but nobody on it.
    Loop.RunFrames(30);
    EXPECT_EQ(spot->Glow(), 0.0f);
    EXPECT_EQ(spot->Fill(), 0.0f);

    StandAtTrader();
    Loop.RunFrames(30);
    EXPECT_TRUE(spot->IsPlayerOn());
    EXPECT_EQ(spot->Glow(), 1.0f);
    EXPECT_TRUE(spot->IsFlowing());
    EXPECT_GT(spot->Fill(), 0.0f);
    // Waits for the last crystal, for 180 frames at most, so a sale that stalls fails on the next
    // line.
    for (int frame = 0; frame < 180 && Amount(ResourceType::Crystal) > 0; ++frame) Loop.RunFrames(1);
    ASSERT_EQ(Amount(ResourceType::Crystal), 0);
    // The fill needs time to run out after the last hand-over. The glow depends on the player's
    // presence, not on the sale, and has to stay at 1.
    Loop.RunFrames(60);
    EXPECT_FALSE(spot->IsFlowing());
    EXPECT_EQ(spot->Fill(), 0.0f);
    EXPECT_EQ(spot->Glow(), 1.0f) << "still standing there";

    // Eight units to the side is off the mat, and the glow gets half a second to fade.
    PlayerObject()->SetPosition(TradingSpot() + glm::vec3(8.0f, 0.0f, 0.0f));
    Loop.RunFrames(30);
    EXPECT_FALSE(spot->IsPlayerOn());
    EXPECT_EQ(spot->Glow(), 0.0f);
}

}  // namespace

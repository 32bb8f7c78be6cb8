/*
 * Plays farms through their stages: blocks build the foundation, animals stock it, and food then
 * turns into crystals after a delay. A test fills the purse, places the player, runs frames and
 * reads the outcome from the farm, the purse and the recorded haptics and crystals. Save entries
 * let a test begin at a later stage. Delays are measured from outside, by watching in which frame
 * an amount in the purse falls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "level/farm/FarmFixture.h"
#include "level/handover/HandOverSpotView.h"

namespace {

using Tidewren::ResourceType;

// The farm's life through the real purse: the player stands in the farm and
// the frames run.
class FarmEntityTest : public Testing::FarmFixture {
protected:
    // Frame times at which the player's amount of `type` went down.
    struct Drops {
        std::vector<double> Times;
        // Has to start at the amount held before the first frame. Left at 0 while the player holds
        // 4, a hand-over of all four in the first frame would read as no change and be missed.
        std::int32_t Last = 0;
    };
    // Meant to run once after each frame. Units that leave in the same frame count as one drop,
    // and a rise only moves the amount to compare with.
    void Watch(ResourceType type, Drops& drops) {
        const std::int32_t now = Held(type);
        if (now < drops.Last)
            drops.Times.push_back(Now());
        drops.Last = now;
    }
    // Counts over all haptics recorded so far, filtered by kind because other kinds do not mark a
    // finished building.
    int HeavyImpacts() const {
        return static_cast<int>(
            std::count_if(Haptics.Calls().begin(), Haptics.Calls().end(),
                          [](const auto& call) { return call.Kind == Engine::HapticKind::HeavyImpact; }));
    }
};

TEST_F(FarmEntityTest, FoundationTakesExactlyItsCostAndIsBuilt) {
    // Hand-overs grow by 3: a foundation that asked for more than it misses
    // would take 4 then 7 of the 8 blocks it costs.
    Content.PlayerData.Player.ResourceReceivingAmountIncrease = 3.0f;
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm();
    Resources.Set(ResourceType::Block, 20);
    PlacePlayer(InTriggerOnly);
    RunFor(3.0);
    EXPECT_TRUE(farm.IsBuilt());
    EXPECT_FALSE(farm.HasAnimals());
    EXPECT_EQ(farm.BlocksToBuildLeft(), 0);
    // The first hand-over takes 4 and leaves 4 missing, so the second is cut from 7 to 4: 20 − 8 =
    // 12 blocks stay in the purse.
    EXPECT_EQ(Held(ResourceType::Block), 12);
    EXPECT_EQ(HeavyImpacts(), 1);
}

TEST_F(FarmEntityTest, PartialPaymentLeavesTheFoundationWaiting) {
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm();
    Resources.Set(ResourceType::Block, 5);
    PlacePlayer(InReceivingArea);
    // Five hand-overs of one block at 4 a second need less than 1.5 s, so the purse is empty well
    // before the end and the foundation still misses 8 − 5 = 3.
    RunFor(3.0);
    EXPECT_FALSE(farm.IsBuilt());
    EXPECT_EQ(farm.BlocksToBuildLeft(), 3);
    EXPECT_EQ(Held(ResourceType::Block), 0);
    EXPECT_EQ(HeavyImpacts(), 0);
}

TEST_F(FarmEntityTest, FoundationIgnoresOtherResourcesAndAPlayerOutside) {
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm();
    Resources.Set(ResourceType::Block, 20);
    PlacePlayer(Away);
    RunFor(1.0);
    EXPECT_EQ(Held(ResourceType::Block), 20);
    // These deliveries go straight to the view, past the purse and the trigger, so only the farm's
    // own check of the type keeps 50 units from covering a cost of 8.
    farm.View()->ReceiveResource(ResourceType::Coin, 50);
    farm.View()->ReceiveResource(ResourceType::Cow, 50);
    EXPECT_EQ(farm.BlocksToBuildLeft(), 8);
    EXPECT_FALSE(farm.IsBuilt());
}

// The hand-over that stocks the farm is counted by the stocked state, which
// is made while that hand-over is delivered.
TEST_F(FarmEntityTest, FirstAnimalsHandedToABuiltFarmAreKept) {
    Content.PlayerData.Player.ResourceReceivingAmountIncrease = 3.0f;
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, true, 0));
    Resources.Set(ResourceType::Cow, 4);
    PlacePlayer(InReceivingArea);
    // The watch starts at the four cows held, so even a hand-over in the very first frame is
    // noticed.
    Drops cows{{}, 4};
    RunFor(2.0, [&] { Watch(ResourceType::Cow, cows); });
    ASSERT_EQ(cows.Times.size(), 1u) << "one hand-over of all four";
    EXPECT_TRUE(farm.HasAnimals());
    EXPECT_TRUE(farm.IsBuilt());
    // The purse is already empty at this point, so a farm that changed state without counting the
    // delivery would have lost all four animals.
    EXPECT_EQ(farm.AnimalsAmount(), 4);
    EXPECT_EQ(Held(ResourceType::Cow), 0);
}

TEST_F(FarmEntityTest, BuiltFarmAsksForAnimalsOnlyFromTheReceivingAreaAfterItsDelay) {
    StartPlayer();
    Resources.Set(ResourceType::Cow, 3);
    // The player stands in the trigger before the farm exists, so the farm has to cope with a
    // player who is already there when it starts.
    PlacePlayer(InTriggerOnly);
    Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, true, 0));
    EXPECT_EQ(HeavyImpacts(), 1) << "a farm restored built knocks at load";
    RunFor(2.0);
    EXPECT_EQ(Held(ResourceType::Cow), 3) << "outside the receiving area the built farm asks nothing";
    EXPECT_FALSE(farm.HasAnimals());

    // Built in play: the player already stands in the area.
    Tidewren::FarmConfigData second = Record;
    second.InstanceID = FarmId + 1;
    // The areas move with the farm: the receiving area, z −4 to −2 about the farm, becomes z 26 to
    // 28, and the player placed at 26.5 below is inside it.
    second.LocalPosition = {0.0f, 0.0f, 30.0f};
    Tidewren::FarmEntity& fresh = MakeFarm(second);
    Resources.Set(ResourceType::Block, 8);
    PlacePlayer(glm::vec3(0.0f, 0.0f, 26.5f));
    // A negative time means not yet built; the first frame that finds the farm built sets it once.
    double builtAt = -1.0;
    Drops cows{{}, 3};
    // Eight blocks at 4 a second take about 2 s, the delay 0.6 s and three cows less than 1 s, so
    // 4 s hold the whole run.
    RunFor(4.0, [&] {
        if (builtAt < 0.0 && fresh.IsBuilt())
            builtAt = Now();
        Watch(ResourceType::Cow, cows);
    });
    ASSERT_GE(builtAt, 0.0);
    ASSERT_FALSE(cows.Times.empty());
    // The lower limit is the delay itself, less a sliver for rounding in the summed frame times;
    // the upper one allows a few frames on top.
    EXPECT_GE(cows.Times.front() - builtAt, 0.6 - 1e-9);
    EXPECT_LT(cows.Times.front() - builtAt, 0.6 + 0.1);
    EXPECT_TRUE(fresh.HasAnimals());
    EXPECT_EQ(fresh.AnimalsAmount(), 3);
}

TEST_F(FarmEntityTest, AnimalsGoBeforeFoodAndFoodWaitsForTheAnimalsToStop) {
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, true, 2));
    Resources.Set(ResourceType::Cow, 3);
    Resources.Set(ResourceType::Apple, 2);
    PlacePlayer(InReceivingArea);
    Drops cows{{}, 3};
    Drops apples{{}, 2};
    RunFor(4.0, [&] {
        Watch(ResourceType::Cow, cows);
        Watch(ResourceType::Apple, apples);
    });
    // Three separate drops, one cow each, so the last of them is the moment from which the wait
    // for food is measured.
    ASSERT_EQ(cows.Times.size(), 3u);
    ASSERT_EQ(apples.Times.size(), 2u);
    EXPECT_EQ(farm.AnimalsAmount(), 5);
    EXPECT_LT(cows.Times.back(), apples.Times.front());
    // The wait of 0.6 s counts from the last animal, not from the player's arrival. The upper
    // limit leaves 0.3 s, a little more than the 0.25 s between two hand-overs.
    EXPECT_GE(apples.Times.front() - cows.Times.back(), 0.6 - 1e-9);
    EXPECT_LT(apples.Times.front() - cows.Times.back(), 0.6 + 0.3);
}

TEST_F(FarmEntityTest, FoodFedWithinTheDelayMakesOneBatchOneDelayAfterTheLastFeeding) {
    StartPlayer();
    MakeFarm(SaveWith(FarmId, true, 3));
    Resources.Set(ResourceType::Apple, 1);
    PlacePlayer(InReceivingArea);
    Drops apples{{}, 1};
    RunFor(0.5, [&] { Watch(ResourceType::Apple, apples); });
    ASSERT_EQ(apples.Times.size(), 1u);
    Resources.Set(ResourceType::Apple, 1);
    // The purse was refilled outside the watch. With the old 0 still here, an apple leaving in the
    // very next frame would go from 0 to 0 and not be seen.
    apples.Last = 1;
    RunFor(0.4, [&] { Watch(ResourceType::Apple, apples); });
    ASSERT_EQ(apples.Times.size(), 2u);
    // A condition of the test: feedings further apart than the delay would rightly give two
    // batches.
    ASSERT_LT(apples.Times[1] - apples.Times[0], 1.0) << "the second feeding comes within the delay";
    EXPECT_TRUE(Crystals.Calls.empty());
    RunFor(2.0);
    // 1 (cow) × 3 animals × 2 food × 1 in one frame.
    ASSERT_EQ(Crystals.Calls.size(), 6u);
    for (const auto& call : Crystals.Calls) EXPECT_EQ(call.Frame, Crystals.Calls.front().Frame);
    const double batchAt = Crystals.Calls.front().Time;
    // Measured from the second feeding. A timer left running from the first would bring the batch
    // less than one delay after the second, and fail here.
    EXPECT_GE(batchAt - apples.Times[1], 1.0 - 1e-6);
    EXPECT_LT(batchAt - apples.Times[1], 1.0 + 0.05);
}

TEST_F(FarmEntityTest, NextBatchCountsOnlyTheFoodFedSinceTheLastOne) {
    StartPlayer();
    MakeFarm(SaveWith(FarmId, true, 2));
    PlacePlayer(InReceivingArea);
    Resources.Set(ResourceType::Apple, 1);
    // Covers the hand-over and the delay of 1 s, so the first batch is out before more food
    // arrives.
    RunFor(2.0);
    ASSERT_EQ(Crystals.Calls.size(), 2u);
    Resources.Set(ResourceType::Apple, 1);
    RunFor(2.0);
    // Each batch is 2 × 1 = 2 crystals, 4 in all. Food carried over would make the second batch 2
    // × 2 and the total 6.
    EXPECT_EQ(Crystals.Calls.size(), 4u) << "2 animals × 1 new food, not 2 × 2";
}

TEST_F(FarmEntityTest, ZeroCoefficientSpawnsNothing) {
    Content.Settings.FarmSettings.CowCrystalCoef = 0.0f;
    StartPlayer();
    MakeFarm(SaveWith(FarmId, true, 3));
    Resources.Set(ResourceType::Apple, 3);
    PlacePlayer(InReceivingArea);
    RunFor(4.0);
    // The food is still taken: a yield of 0 does not make the farm refuse it.
    EXPECT_EQ(Held(ResourceType::Apple), 0);
    EXPECT_TRUE(Crystals.Calls.empty());
}

TEST_F(FarmEntityTest, CrystalsGoToTheSpawnerWithTheFarmSettings) {
    Content.Settings.FarmSettings.CrystalGenerationSpawnPower = 2.5f;
    Content.Settings.FarmSettings.CrystalGenerationSpawnDuration = 0.75f;
    // With 12 animals, 1 food and coefficients of 1 the product is 12, so a cap of 4 decides the
    // number.
    Record.MaxCrystalsAmount = 4;
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, true, 12));
    Resources.Set(ResourceType::Apple, 1);
    PlacePlayer(InReceivingArea);
    RunFor(2.0);
    ASSERT_EQ(Crystals.Calls.size(), 4u) << "12 crystals capped at 4";
    for (const auto& call : Crystals.Calls) {
        EXPECT_EQ(call.Parent, &farm.View()->Object());
        // The spawn power reaches the spawner as its height and the duration as its seconds; the
        // unlike values 2.5 and 0.75 would reveal a swap.
        EXPECT_FLOAT_EQ(call.Height, 2.5f);
        EXPECT_FLOAT_EQ(call.Seconds, 0.75f);
    }
}

// Counts that would pass the largest 32-bit value stay there.
TEST_F(FarmEntityTest, AnimalCountStaysAtTheLargestValue) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // One below the limit, so adding 5 would overflow. No player is started, as the deliveries go
    // straight to the view.
    Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, true, most - 1));
    farm.View()->ReceiveResource(ResourceType::Cow, 5);
    EXPECT_EQ(farm.AnimalsAmount(), most);
    farm.View()->ReceiveResource(ResourceType::Apple, most);
    // The second delivery would take the food past the limit as well. The batch is then cut to the
    // record's cap of 30.
    farm.View()->ReceiveResource(ResourceType::Apple, most);
    RunFor(1.5);
    EXPECT_EQ(Crystals.Calls.size(), 30u);
}

TEST_F(FarmEntityTest, WithoutASpawnerOrATemplateNothingBreaks) {
    StartPlayer();
    // Made by hand because the fixture's helper passes its recording spawner each time.
    Farms.push_back(std::make_unique<Tidewren::FarmEntity>(Tidewren::FarmEntity::Ctx{
        .FarmConfigData = &Record,
        .Content = &Content,
        .GameSaveData = SaveWith(FarmId, true, 3),
        .ParentTransform = nullptr,
        .CollectSaveData = &CollectSaveData,
        .Crystals = nullptr,
        .Services = &Services}));
    auto start = Farms.back()->InitializeAsync();
    Loop.RunFrames(5);
    ASSERT_TRUE(start.IsDone());
    Resources.Set(ResourceType::Apple, 2);
    PlacePlayer(InReceivingArea);
    RunFor(2.0);
    EXPECT_EQ(Held(ResourceType::Apple), 0);

    Tidewren::FarmConfigData fox = Record;
    fox.InstanceID = FarmId + 7;
    // The fixture sets farm templates for cows and chickens only, so a fox farm finds none: it
    // gets no view, stays unbuilt and logs one error with its id, 200001 + 7.
    fox.AnimalType = ResourceType::Fox;
    Tidewren::FarmEntity& blind = MakeFarm(fox);
    EXPECT_EQ(blind.View(), nullptr);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "farm 200008"), 1);
    EXPECT_FALSE(blind.IsBuilt());
}

TEST_F(FarmEntityTest, DisposingTheFarmRemovesItsObjectAndEndsItsTimers) {
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, true, 3));
    Resources.Set(ResourceType::Apple, 1);
    PlacePlayer(InReceivingArea);
    // Long enough for the apple to be handed over but shorter than the delay of 1 s, so a batch is
    // still waiting when the farm is disposed.
    RunFor(0.3);
    ASSERT_EQ(Held(ResourceType::Apple), 0);
    // Taken before the disposal, because the handle can still be asked about the object once that
    // is gone.
    const Engine::ObjectHandle object = farm.View()->Object().Handle();
    // The farm stays in the fixture's list, whose clean-up disposes it again, so a second call
    // must do no harm.
    farm.Dispose();
    EXPECT_FALSE(object.IsAlive());
    RunFor(2.0);
    EXPECT_TRUE(Crystals.Calls.empty());
}

// The strip in front of the fence is marked: it lights only while the
// player stands on it, and fills with every hand-over, even a foundation's
// blocks paid from inside the pen.
TEST_F(FarmEntityTest, TheMarkedStripLightsWhereTheFarmTakesAndFillsWithEveryHandOver) {
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm();
    const Tidewren::HandOverSpotView* spot = Tidewren::FindHandOverSpot(farm.View()->Object());
    ASSERT_NE(spot, nullptr);
    // Half of the cost of 8, so the foundation goes on asking for blocks through the whole test.
    Resources.Set(ResourceType::Block, 4);
    PlacePlayer(InTriggerOnly);
    RunFor(0.5);
    EXPECT_LT(Held(ResourceType::Block), 4) << "the foundation takes from anywhere in its trigger";
    EXPECT_FALSE(spot->IsPlayerOn());
    EXPECT_EQ(spot->Glow(), 0.0f) << "but the strip is not where the player stands";
    EXPECT_GT(spot->Fill(), 0.0f);

    PlacePlayer(InReceivingArea);
    RunFor(0.5);
    EXPECT_TRUE(spot->IsPlayerOn());
    EXPECT_EQ(spot->Glow(), 1.0f);
    RunFor(2.0);
    EXPECT_EQ(Held(ResourceType::Block), 0);
    // The foundation still misses 4 blocks here, so the fill follows what the player can hand over
    // and not how much of the cost is paid.
    EXPECT_EQ(spot->Fill(), 0.0f) << "empty once nothing is left to hand over";
    EXPECT_EQ(spot->Glow(), 1.0f);

    PlacePlayer(Away);
    RunFor(0.5);
    EXPECT_FALSE(spot->IsPlayerOn());
    EXPECT_EQ(spot->Glow(), 0.0f);
}

}  // namespace

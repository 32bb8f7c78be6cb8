/*
 * Checks both directions of a farm's save: the state it starts in from an entry, and the entry it
 * writes when the save event fires. The tests collect a save, compare the entry under the farm's
 * id and in one case load it into a new farm. Only whether the farm is built and its animal count
 * pass through a save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "level/farm/FarmFixture.h"

namespace {

using Tidewren::ResourceType;

class FarmSaveTest : public Testing::FarmFixture {};

struct RestoreCase {
    const char* Name;
    // Nothing: no save at all.
    std::optional<Tidewren::GameSaveData> Save;
    bool Built;
    bool Stocked;
    std::int32_t Animals;
    // Haptic calls expected while the farm is made: one for a farm restored built but empty, none
    // for a foundation or a stocked farm.
    int Knocks;
};

Tidewren::GameSaveData Entry(std::uint64_t id, bool built, std::int32_t animals) {
    Tidewren::GameSaveData save;
    save.FarmSaveDatas.emplace();
    (*save.FarmSaveDatas)[id] = {built, animals};
    return save;
}

// The start state comes from the save alone, and the next save writes what
// the farm started with.
TEST_F(FarmSaveTest, StartStateComesFromTheSaveAndIsSavedBack) {
    constexpr std::uint64_t id = FarmId;
    // The rows fix how odd entries are read: animals above 0 make the farm built whatever its flag
    // says, and a negative count is taken as 0 while the flag is kept.
    const RestoreCase cases[] = {
        {"no save", std::nullopt, false, false, 0, 0},
        {"no farm map", Tidewren::GameSaveData{}, false, false, 0, 0},
        {"another farm's entry", Entry(id + 1, true, 5), false, false, 0, 0},
        {"built, no animals", Entry(id, true, 0), true, false, 0, 1},
        {"stocked", Entry(id, true, 5), true, true, 5, 0},
        {"animals but not built", Entry(id, false, 3), true, true, 3, 0},
        {"negative animals", Entry(id, false, -4), false, false, 0, 0},
        {"built, negative animals", Entry(id, true, -4), true, false, 0, 1},
        {"the largest count", Entry(id, true, std::numeric_limits<std::int32_t>::max()), true, true,
         std::numeric_limits<std::int32_t>::max(), 0},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorder serves all rows, so knocks of an earlier row have to go before this farm is
        // made.
        Haptics.Clear();
        std::shared_ptr<const Tidewren::GameSaveData> save;
        // Without a save the pointer stays null, which is a different input from a save that has
        // no farm map.
        if (c.Save)
            save = std::make_shared<const Tidewren::GameSaveData>(*c.Save);
        Tidewren::FarmEntity& farm = MakeFarm(save);
        EXPECT_EQ(farm.IsBuilt(), c.Built);
        EXPECT_EQ(farm.HasAnimals(), c.Stocked);
        EXPECT_EQ(farm.AnimalsAmount(), c.Animals);
        // The full cost is reported even for a built farm, since a save entry has no field for
        // blocks.
        EXPECT_EQ(farm.BlocksToBuildLeft(), Record.BlocksCost);
        EXPECT_EQ(static_cast<int>(Haptics.Calls().size()), c.Knocks);
        const auto collected = Collect();
        ASSERT_TRUE(collected->FarmSaveDatas.has_value());
        ASSERT_EQ(collected->FarmSaveDatas->count(id), 1u);
        // What is written is the corrected state and not the entry that was read: false with 3
        // animals comes back as true with 3.
        EXPECT_EQ(collected->FarmSaveDatas->at(id), (Tidewren::FarmSaveData{c.Built, c.Animals}));
        farm.Dispose();
        // The next row uses the same id. A farm left over from this one would answer the save
        // event too and compete for the entry.
        Farms.clear();
        Loop.RunFrames(1);
    }
}

TEST_F(FarmSaveTest, BlocksPaidIntoAFoundationAreNotSaved) {
    StartPlayer();
    MakeFarm();
    Resources.Set(ResourceType::Block, 3);
    PlacePlayer(InTriggerOnly);
    RunFor(2.0);
    // 3 of the 8 blocks are paid, so 5 are missing. After the reload the full 8 are asked again:
    // the three blocks are in neither the purse nor the save.
    ASSERT_EQ(Farms.front()->BlocksToBuildLeft(), 5);
    const auto save = Collect();
    EXPECT_EQ(save->FarmSaveDatas->at(FarmId), (Tidewren::FarmSaveData{false, 0}));
    Farms.front()->Dispose();
    Farms.clear();
    Tidewren::FarmEntity& reloaded = MakeFarm(save);
    EXPECT_EQ(reloaded.BlocksToBuildLeft(), Record.BlocksCost);
}

TEST_F(FarmSaveTest, EveryStateIsSavedAsItChanges) {
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm();
    Resources.Set(ResourceType::Block, 8);
    PlacePlayer(InReceivingArea);
    // No frame has run since the player was placed, so the foundation has not been paid anything
    // yet.
    EXPECT_EQ(Collect()->FarmSaveDatas->at(FarmId), (Tidewren::FarmSaveData{false, 0}));
    RunFor(2.5);
    ASSERT_TRUE(farm.IsBuilt());
    ASSERT_FALSE(farm.HasAnimals());
    EXPECT_EQ(Collect()->FarmSaveDatas->at(FarmId), (Tidewren::FarmSaveData{true, 0}));
    // Given only now, so that the built but empty stage lasts long enough to be collected above.
    Resources.Set(ResourceType::Cow, 2);
    RunFor(2.0);
    ASSERT_EQ(farm.AnimalsAmount(), 2);
    EXPECT_EQ(Collect()->FarmSaveDatas->at(FarmId), (Tidewren::FarmSaveData{true, 2}));
}

// Content the checker refuses, but a save that still has to be written:
// the later farm replaces the earlier and every later part saves too.
TEST_F(FarmSaveTest, DuplicateIdReplacesWithAWarningAndLaterSavesStillRun) {
    // The copy keeps the id, so both farms write to the same entry. Only the second has animals,
    // which shows whose data wins.
    Tidewren::FarmConfigData twin = Record;
    twin.LocalPosition = {0.0f, 0.0f, 30.0f};
    MakeFarm();
    MakeFarm(twin, SaveWith(FarmId, true, 4));
    bool laterPartSaved = false;
    // Subscribed after both farms, so this handler shows that the clash over the id does not cut
    // the save short for others.
    Engine::Subscription later = CollectSaveData.SubscribeWithSkip(
        [&](const std::shared_ptr<Tidewren::GameSaveData>&) { laterPartSaved = true; });
    const auto save = Collect();
    EXPECT_TRUE(laterPartSaved);
    ASSERT_EQ(save->FarmSaveDatas->size(), 1u);
    EXPECT_EQ(save->FarmSaveDatas->at(FarmId), (Tidewren::FarmSaveData{true, 4}));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "farm 200001"), 1);
}

TEST_F(FarmSaveTest, AFarmAddsItsEntryBesideTheOthers) {
    MakeFarm();
    // The map already holds another farm's entry, so a farm that created a new map each time would
    // wipe it out.
    auto data = SaveWith(FarmId + 5, true, 9);
    CollectSaveData.Invoke(data);
    ASSERT_EQ(data->FarmSaveDatas->size(), 2u);
    EXPECT_EQ(data->FarmSaveDatas->at(FarmId + 5), (Tidewren::FarmSaveData{true, 9}));
    EXPECT_EQ(data->FarmSaveDatas->at(FarmId), (Tidewren::FarmSaveData{false, 0}));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "farm"), 0);
    // A null save must be ignored by the farm's handler; the test has only to get past this call.
    CollectSaveData.Invoke(nullptr);
}

}  // namespace

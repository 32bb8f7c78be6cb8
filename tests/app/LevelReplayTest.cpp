#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "save/GameSaveDataJson.h"
#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// A walk of level 1 from a fresh start or, given `savedCoins`, from a save
// holding that many coins (the hand-made walks pay the zones, 10 and 25
// coins, from a purse of 35 instead of earning it).
nlohmann::json Play(const std::string& replayName, const std::string& seconds, const std::string& name,
                    std::optional<int> savedCoins = 35) {
    const fs::path folder = Testing::FreshTestFolder(name);
    fs::create_directories(folder / "data");
    if (savedCoins) {
        Tidewren::GameSaveData save;
        save.Version = "0.3.2";
        save.ResourcesAmount = {{{Tidewren::ResourceType::Coin, *savedCoins}}};
        EXPECT_FALSE(
            Engine::WriteFileAtomically(folder / "data" / "GameSaveData.sv", Tidewren::ToSaveJson(save).dump()));
    }
    const fs::path replay = fs::path(HEAPFIELD_SOURCE_DIR) / "tests/replays" / replayName;
    const auto run = Testing::RunGame("--headless --summary --seconds " + seconds + " --replay " + replay.string() +
                                          " --data-dir " + (folder / "data").string(),
                                      "2>/dev/null");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    return nlohmann::json::parse(run.Output);
}

// Level 1 walked by hand: north against the closed clover zone (its fence
// stops the player at the coin receiver, and the saved coins pay it), east
// to the sand zone's receiver, then on to the ship.
TEST(LevelReplayTest, AClosedZoneBarsTheWayUntilItIsPaid) {
    const auto summary = Play("level1-to-the-ship.jsonl", "2.9", "level1-blocked");
    EXPECT_LT(summary["player"]["z"].get<double>(), 9.0) << summary.dump();
    EXPECT_GT(summary["player"]["z"].get<double>(), 8.0) << "it walked up to the fence";
    EXPECT_LT(summary["resources"]["Coin"].get<int>(), 35) << "and started paying";
    EXPECT_EQ(summary["unlockedZones"], nlohmann::json::array({110001}));
}

TEST(LevelReplayTest, LevelOneIsCompletedWithThirtyFiveCoins) {
    const auto summary = Play("level1-to-the-ship.jsonl", "16", "level1-complete");
    EXPECT_EQ(summary["unlockedZones"], nlohmann::json::array({110001, 110002, 110003})) << summary.dump();
    EXPECT_EQ(summary["resources"]["Coin"], 0);
    EXPECT_EQ(summary["levelState"], "LevelCompleted") << "the ship was reached";
}

// Level 1 walked to the cow heap nearest the start and stood at: its eight
// blocks come first (credited together after the purse's short batching),
// the cow last, and the cow then follows in the trail.
TEST(LevelReplayTest, StandingAtAHeapGivesItsBlocksAndThenItsAnimal) {
    const auto blocks = Play("level1-at-a-heap.jsonl", "2.4", "level1-heap-blocks");
    EXPECT_EQ(blocks["resources"]["Block"], 8) << blocks.dump();
    EXPECT_EQ(blocks["resources"]["Cow"], 0) << "the animal comes last";
    const auto all = Play("level1-at-a-heap.jsonl", "4", "level1-heap-all");
    EXPECT_EQ(all["resources"]["Block"], 8) << all.dump();
    EXPECT_EQ(all["resources"]["Cow"], 1);
    ASSERT_EQ(all["trail"].size(), 1u);
    EXPECT_EQ(all["trail"][0]["type"], "Cow");
}

// A recording of the autoplayer from a fresh start: level 1 through its
// heaps, farm, crystals and trader to the ship, and the press of "Next" on
// the level-complete screen.
TEST(LevelReplayTest, TheRecordedLevelOnePlaysOnToLevelTwo) {
    const auto summary = Play("level1.jsonl", "26", "level1-recorded", std::nullopt);
    EXPECT_EQ(summary["levelIndex"], 1) << summary.dump();
    EXPECT_EQ(summary["levelState"], "LevelInProcess");
    EXPECT_EQ(summary["unlockedZones"], nlohmann::json::array({120001})) << "level 2's first zone";
}

}  // namespace

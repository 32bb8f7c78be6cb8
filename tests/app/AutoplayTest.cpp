#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "save/GameSaveDataJson.h"
#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Tidewren::ResourceType;

struct GameRun {
    int ExitCode;
    nlohmann::json Summary;
};

GameRun Play(const fs::path& data, const std::string& arguments) {
    const auto run = Testing::RunGame("--headless --summary --data-dir " + data.string() + " " + arguments, "2>/dev/null");
    return {run.ExitCode, run.Output.empty() ? nlohmann::json() : nlohmann::json::parse(run.Output)};
}

void WriteSave(const fs::path& data, std::vector<std::pair<ResourceType, std::int32_t>> amounts) {
    fs::create_directories(data);
    Tidewren::GameSaveData save;
    save.Version = "0.3.2";
    save.LevelIndex = 0;
    save.LevelCount = 0;
    save.ResourcesAmount = std::move(amounts);
    ASSERT_FALSE(Engine::WriteFileAtomically(data / "GameSaveData.sv", Tidewren::ToSaveJson(save).dump()));
}

// With the start coins, 3 cows and 2 apples from the save, the game plays
// level 1 by itself, swamping its heaps and plants on the way, to the ship
// and presses on: level 2 starts with no animals (they stay behind) and the
// food kept.
TEST(AutoplayTest, PlaysLevelOneToTheNextLevel) {
    const fs::path data = Testing::FreshTestFolder("autoplay-level1") / "data";
    WriteSave(data, {{ResourceType::Coin, 35}, {ResourceType::Cow, 3}, {ResourceType::Apple, 2}});
    const GameRun run = Play(data, "--autoplay --seconds 18");
    ASSERT_EQ(run.ExitCode, 0) << run.Summary.dump();
    EXPECT_EQ(run.Summary["levelIndex"], 1) << run.Summary.dump();
    EXPECT_EQ(run.Summary["resources"]["Cow"], 0);
    EXPECT_GT(run.Summary["resources"]["Apple"].get<int>(), 2) << "the saved apples and those of level 1";
    EXPECT_GT(run.Summary["resources"]["Block"].get<int>(), 0);
    EXPECT_EQ(run.Summary["trail"], nlohmann::json::array());
    EXPECT_FALSE(run.Summary.contains("autoplayFailure"));

    const GameRun again = Play(data, "--seconds 2");
    EXPECT_EQ(again.Summary["levelIndex"], 1) << "a restart on level 2 loads chain position 1";
}

// Quit right after the first paid zone: the restart has it open, its
// neighbour payable, and the purse as it was at the quit.
TEST(AutoplayTest, AQuitAfterTheFirstPaidZoneKeepsItOpenOnRestart) {
    const fs::path data = Testing::FreshTestFolder("autoplay-quit") / "data";
    const GameRun first = Play(data, "--autoplay --seconds 10");
    ASSERT_EQ(first.ExitCode, 0) << first.Summary.dump();
    ASSERT_EQ(first.Summary["unlockedZones"], nlohmann::json::array({110001, 110002})) << first.Summary.dump();
    const GameRun restart = Play(data, "--seconds 1");
    EXPECT_EQ(restart.Summary["unlockedZones"], first.Summary["unlockedZones"]) << restart.Summary.dump();
    EXPECT_EQ(restart.Summary["payableZones"], nlohmann::json::array({110003}));
    EXPECT_EQ(restart.Summary["resources"], first.Summary["resources"]);
}

// A level the game cannot finish (here: no coins at all) fails the run
// loudly once the watchdog sees no progress, after the heaps and plants.
TEST(AutoplayTest, AStuckRunFailsWithTheWatchdogsMessage) {
    const fs::path data = Testing::FreshTestFolder("autoplay-stuck") / "data";
    WriteSave(data, {{ResourceType::Coin, 0}});
    const GameRun run = Play(data, "--autoplay --seconds 120");
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_TRUE(run.Summary.contains("autoplayFailure")) << run.Summary.dump();
    EXPECT_NE(run.Summary["autoplayFailure"].get<std::string>().find("no progress"), std::string::npos);
    EXPECT_LT(run.Summary["simSeconds"].get<double>(), 90.0) << "it stopped at the watchdog, not at the end";
}

}  // namespace

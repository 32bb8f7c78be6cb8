#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// With 35 coins (the prices of level 1), 3 cows and 2 apples from the save,
// the game plays level 1 by itself to the ship and presses on: level 2
// starts with no animals (they stay behind, out of the purse and the
// trail), and a restart loads it again.
TEST(AutoplayTest, PlaysLevelOneToTheNextLevel) {
    const fs::path data = Testing::FreshTestFolder("autoplay-level1") / "data";
    WriteSave(data, {{ResourceType::Coin, 35}, {ResourceType::Cow, 3}, {ResourceType::Apple, 2}});
    const GameRun run = Play(data, "--autoplay --seconds 60 --levels 1");
    ASSERT_EQ(run.ExitCode, 0) << run.Summary.dump();
    EXPECT_FALSE(run.Summary.contains("autoplayFailure"));
    ASSERT_EQ(run.Summary["levels"].size(), 2u) << run.Summary.dump();
    EXPECT_TRUE(run.Summary["levels"][0].contains("completedAt"));
    EXPECT_EQ(run.Summary["levelIndex"], 1);
    EXPECT_EQ(run.Summary["resources"]["Cow"], 0);
    EXPECT_GE(run.Summary["resources"]["Apple"].get<int>(), 2) << "food stays in the purse";

    const GameRun again = Play(data, "--seconds 2");
    EXPECT_EQ(again.Summary["levelIndex"], 1) << "a restart on level 2 loads chain position 1";
    EXPECT_EQ(again.Summary["resources"]["Cow"], 0);
    EXPECT_EQ(again.Summary["trail"], nlohmann::json::array());
}

// Quit right after the first paid zone, its coins earned through the farm
// and the trader: the restart has it open, its neighbour payable, and the
// purse as it was at the quit.
TEST(AutoplayTest, AQuitAfterTheFirstPaidZoneKeepsItOpenOnRestart) {
    const fs::path data = Testing::FreshTestFolder("autoplay-quit") / "data";
    const GameRun first = Play(data, "--autoplay --seconds 19.5");
    ASSERT_EQ(first.ExitCode, 0) << first.Summary.dump();
    ASSERT_EQ(first.Summary["unlockedZones"], nlohmann::json::array({110001, 110002})) << first.Summary.dump();
    const GameRun restart = Play(data, "--seconds 1");
    EXPECT_EQ(restart.Summary["unlockedZones"], first.Summary["unlockedZones"]) << restart.Summary.dump();
    EXPECT_EQ(restart.Summary["payableZones"], nlohmann::json::array({110003}));
    EXPECT_EQ(restart.Summary["resources"], first.Summary["resources"]);
}

// A level the game cannot finish fails the run loudly once the watchdog sees
// no progress: here the trader has lost its trigger, so the crystals of the
// first farm can never be sold.
TEST(AutoplayTest, AStuckRunFailsWithTheWatchdogsMessage) {
    const fs::path folder = Testing::FreshTestFolder("autoplay-stuck");
    fs::copy(fs::path(HEAPFIELD_SOURCE_DIR) / "content", folder / "content", fs::copy_options::recursive);
    const fs::path trader = folder / "content/templates/trader.json";
    nlohmann::ordered_json stall = nlohmann::ordered_json::parse(std::ifstream(trader));
    stall.erase("collider");
    std::ofstream(trader) << stall.dump(2);
    const GameRun run = Play(folder / "data", "--autoplay --seconds 120 --content " + (folder / "content").string());
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_TRUE(run.Summary.contains("autoplayFailure")) << run.Summary.dump();
    EXPECT_NE(run.Summary["autoplayFailure"].get<std::string>().find("no progress"), std::string::npos);
    EXPECT_LT(run.Summary["simSeconds"].get<double>(), 90.0) << "it stopped at the watchdog, not at the end";
}

// The whole chain of five levels played through its economy, and the first
// level once more: the chain wraps to level 1 with the purse back to its
// starting amounts.
TEST(AutoplayTest, PlaysTheWholeChainAndWrapsToTheStart) {
    const fs::path data = Testing::FreshTestFolder("autoplay-chain") / "data";
    const GameRun run = Play(data, "--autoplay --seconds 3600 --levels 6");
    ASSERT_EQ(run.ExitCode, 0) << run.Summary.dump();
    ASSERT_FALSE(run.Summary.contains("autoplayFailure")) << run.Summary.dump();
    const auto& levels = run.Summary["levels"];
    ASSERT_EQ(levels.size(), 7u) << "stopped as the seventh begins: " << run.Summary.dump();
    const auto catalog =
        nlohmann::json::parse(std::ifstream(fs::path(HEAPFIELD_SOURCE_DIR) / "content/catalog.json"));
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(levels[i]["levelIndex"], i);
        ASSERT_TRUE(levels[i].contains("completedAt"));
        EXPECT_GT(levels[i]["completedAt"].get<double>(), levels[i]["startedAt"].get<double>());
    }
    for (const auto& [type, amount] : levels[5]["resourcesAtStart"].items()) {
        const int start = type == "Coin" ? catalog["PlayerData"]["Player"]["StartCoinsAmount"].get<int>() : 0;
        EXPECT_EQ(amount, start) << type;
    }
    EXPECT_EQ(levels[0]["resourcesAtStart"], levels[5]["resourcesAtStart"]);
}

// At a low frame rate every frame's step is long (0.8 m at 8 fps): the
// autoplayer still reaches its waypoints and stands at its goals, and plays
// the whole chain as it does at 60 fps.
TEST(AutoplayTest, PlaysTheWholeChainAtLowFrameRates) {
    for (const int fps : {5, 8, 10}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        const fs::path data = Testing::FreshTestFolder("autoplay-fps" + std::to_string(fps)) / "data";
        const GameRun run = Play(data, "--autoplay --seconds 3600 --levels 5 --fps " + std::to_string(fps));
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_FALSE(run.Summary.contains("autoplayFailure")) << run.Summary.dump();
        const auto& levels = run.Summary["levels"];
        ASSERT_EQ(levels.size(), 6u) << run.Summary.dump();
        for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(levels[i].contains("completedAt")) << "level " << i;
    }
}

// A chest stands where the player starts: the level pauses on its popup at
// once, the autoplayer refuses the video and walks on with the base coins.
TEST(AutoplayTest, AChestInTheWayIsRefusedForItsBaseCoins) {
    const fs::path folder = Testing::FreshTestFolder("autoplay-chest");
    fs::copy(fs::path(HEAPFIELD_SOURCE_DIR) / "content", folder / "content", fs::copy_options::recursive);
    const fs::path levelFile = folder / "content/levels/level1.json";
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(std::ifstream(levelFile));
    level["zones"][0]["RewardedItemsDatas"].push_back({{"LocalPosition", {0, 0, -2}},
                                                       {"RewardedAmount", 20},
                                                       {"BaseAmount", 10},
                                                       {"ResourceType", "Coin"},
                                                       {"Cooldown", 60}});
    std::ofstream(levelFile) << level.dump(2);
    const std::string content = "--content " + (folder / "content").string() + " ";

    const GameRun paused = Play(folder / "paused", content + "--seconds 1");
    EXPECT_EQ(paused.Summary["levelState"], "LevelPaused") << "without the autoplayer the popup waits";
    const GameRun run = Play(folder / "played", content + "--autoplay --seconds 2.5");
    ASSERT_EQ(run.ExitCode, 0) << run.Summary.dump();
    EXPECT_FALSE(run.Summary.contains("autoplayFailure"));
    EXPECT_EQ(run.Summary["levelState"], "LevelInProcess");
    EXPECT_EQ(run.Summary["resources"]["Coin"], 10) << "the chest's BaseAmount, and never a video";
}

}  // namespace

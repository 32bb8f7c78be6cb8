#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json Play(const std::string& seconds, const std::string& name) {
    const fs::path folder = Testing::FreshTestFolder(name);
    const fs::path replay = fs::path(HEAPFIELD_SOURCE_DIR) / "tests/app/replays/level1.jsonl";
    const auto run = Testing::RunGame("--headless --summary --seconds " + seconds + " --replay " + replay.string() +
                                          " --data-dir " + (folder / "data").string(),
                                      "2>/dev/null");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    return nlohmann::json::parse(run.Output);
}

// Level 1 walked by hand: north against the closed clover zone (its fence
// stops the player at the coin receiver, and the start coins pay it), east
// to the sand zone's receiver, then on to the ship.
TEST(LevelReplayTest, AClosedZoneBarsTheWayUntilItIsPaid) {
    const auto summary = Play("2.9", "level1-blocked");
    EXPECT_LT(summary["player"]["z"].get<double>(), 9.0) << summary.dump();
    EXPECT_GT(summary["player"]["z"].get<double>(), 8.0) << "it walked up to the fence";
    EXPECT_LT(summary["resources"]["Coin"].get<int>(), 35) << "and started paying";
    EXPECT_EQ(summary["unlockedZones"], nlohmann::json::array({110001}));
}

TEST(LevelReplayTest, LevelOneIsCompletedWithItsStartCoins) {
    const auto summary = Play("16", "level1-complete");
    EXPECT_EQ(summary["unlockedZones"], nlohmann::json::array({110001, 110002, 110003})) << summary.dump();
    EXPECT_EQ(summary["resources"]["Coin"], 0);
    EXPECT_EQ(summary["levelState"], "LevelCompleted") << "the ship was reached";
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().lexically_relative(folder).string()] = bytes.str();
    }
    return files;
}

// The summary is the one line of the output that is a JSON object.
nlohmann::json SummaryIn(const std::string& output) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '{')
            return nlohmann::json::parse(line);
    }
    ADD_FAILURE() << "no summary in:\n" << output;
    return {};
}

std::string RunIn(const fs::path& folder, const std::string& arguments) {
    return arguments + " --data-dir " + folder.string();
}

// The player has finished the first level (a save at the second, with what
// was earned); a designer's run at the third starts there as a fresh game
// would, with the start purse, and leaves every file of the player's data
// folder as it was. Its own scratch folder is gone when it ends.
TEST(StartLevelTest, StartsAtTheLevelAfreshAndLeavesThePlayersFolderAlone) {
    const fs::path folder = Testing::FreshTestFolder("start-level");
    const auto player = Testing::RunGame(
        RunIn(folder, "--headless --autoplay --levels 1 --seconds 3600 --summary"), "2>/dev/null");
    ASSERT_EQ(player.ExitCode, 0) << player.Output;
    ASSERT_GT(SummaryIn(player.Output)["resources"]["Coin"].get<int>(), 0)
        << "the player's purse is not the start's";
    const auto before = FilesIn(folder);
    ASSERT_TRUE(before.contains("GameSaveData.sv"));

    const auto designer = Testing::RunGame(RunIn(folder, "--headless --level 3 --seconds 2 --summary"));
    ASSERT_EQ(designer.ExitCode, 0) << designer.Output;
    const nlohmann::json summary = SummaryIn(designer.Output);
    EXPECT_EQ(summary["levelIndex"], 2);
    EXPECT_EQ(summary["levelCount"], 3) << "as a game that played the first two";
    ASSERT_EQ(summary["levels"].size(), 1u);
    EXPECT_EQ(summary["levels"][0]["levelIndex"], 2);
    for (const auto& [type, amount] : summary["levels"][0]["resourcesAtStart"].items()) {
        EXPECT_EQ(amount, 0) << type << ": the shipped start purse is empty";
    }
    EXPECT_EQ(FilesIn(folder), before);

    const std::size_t named = designer.Output.find("data in ");
    const std::size_t marked = designer.Output.find(" (scratch", named);
    ASSERT_TRUE(named != std::string::npos && marked != std::string::npos) << designer.Output;
    const fs::path scratch = designer.Output.substr(named + 8, marked - named - 8);
    EXPECT_NE(scratch, folder);
    EXPECT_EQ(scratch.parent_path(), fs::temp_directory_path());
    EXPECT_FALSE(fs::exists(scratch)) << "the scratch folder goes with the run";
}

TEST(StartLevelTest, ALevelPastTheChainIsRefusedWithTheUsage) {
    const fs::path folder = Testing::FreshTestFolder("start-level-past") / "never-made";
    for (const char* level : {"6", "2147483647"}) {
        const auto refused =
            Testing::RunGame(RunIn(folder, std::string("--headless --seconds 1 --level ") + level));
        EXPECT_EQ(refused.ExitCode, 2) << refused.Output;
        EXPECT_NE(refused.Output.find("the chain has 5 levels"), std::string::npos) << refused.Output;
        EXPECT_NE(refused.Output.find("Usage: heapfield"), std::string::npos) << refused.Output;
    }
    EXPECT_EQ(Testing::RunGame(RunIn(folder, "--headless --seconds 1 --level 5")).ExitCode, 0)
        << "the last one";
    EXPECT_FALSE(fs::exists(folder)) << "a designer's run never makes the player's data folder";
}

// From the chosen level the chain goes on as ever: the last level leads
// back to the first, whose start purse is the chain's.
TEST(StartLevelTest, AutoplayPlaysOnFromTheChosenLevel) {
    const fs::path folder = Testing::FreshTestFolder("start-level-autoplay");
    const auto run = Testing::RunGame(
        RunIn(folder, "--headless --autoplay --level 5 --levels 1 --seconds 3600 --summary"), "2>/dev/null");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const nlohmann::json summary = SummaryIn(run.Output);
    ASSERT_EQ(summary["levels"].size(), 2u) << summary.dump();
    EXPECT_EQ(summary["levels"][0]["levelIndex"], 4);
    EXPECT_TRUE(summary["levels"][0].contains("completedAt"));
    EXPECT_EQ(summary["levels"][1]["levelIndex"], 5);
    EXPECT_EQ(summary["levelCount"], 6);
}

}  // namespace

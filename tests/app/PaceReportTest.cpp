#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

// The chain played by the autoplayer: zones open one after another, each
// one of its level's locked zones, opened once, the last zone among them;
// the ship comes with it and the level ends after.
TEST(PaceReportTest, TheChainsMilestonesComeInTheOrderOfTheLoop) {
    const fs::path folder = Testing::FreshTestFolder("pace-chain");
    const fs::path report = folder / "pace.json";
    const auto run = Testing::RunGame("--headless --autoplay --seconds 3600 --levels 5 --data-dir " +
                                          (folder / "data").string() + " --pace-report " + report.string(),
                                      "2>/dev/null");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const nlohmann::json pace = ReadJson(report);
    const fs::path content = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    const nlohmann::json catalog = ReadJson(content / "catalog.json");
    const auto& levels = pace["levels"];
    ASSERT_EQ(levels.size(), 6u) << "the sixth has begun when the run stops: " << pace.dump();
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const auto& level = levels[i];
        EXPECT_EQ(level["levelIndex"], i);
        ASSERT_EQ(level["levelFile"], catalog["LevelDataChain"][i]);
        const nlohmann::json file = ReadJson(content / level["levelFile"].get<std::string>());
        std::set<std::uint64_t> locked;
        std::uint64_t last = 0;
        for (const auto& zone : file["zones"]) {
            if (!zone.value("Unlocked", false)) locked.insert(zone["InstanceID"].get<std::uint64_t>());
            if (zone.value("LastZone", false)) last = zone["InstanceID"].get<std::uint64_t>();
        }
        ASSERT_TRUE(level.contains("firstCoin") && level.contains("shipShown") && level.contains("completed"))
            << level.dump();
        EXPECT_GT(level["firstCoin"].get<double>(), 0.0) << "no coin is earned as the level begins";
        // Coins carried over may pay a zone before the first is earned.
        double before = 0.0;
        std::set<std::uint64_t> opened;
        for (const auto& zone : level["zonesOpened"]) {
            const auto id = zone["id"].get<std::uint64_t>();
            EXPECT_TRUE(locked.contains(id)) << id << " is not a locked zone of " << level["levelFile"];
            EXPECT_TRUE(opened.insert(id).second) << id << " opened twice";
            EXPECT_GE(zone["at"].get<double>(), before) << "zones open in the order they are listed";
            before = zone["at"].get<double>();
        }
        EXPECT_TRUE(opened.contains(last)) << "the last zone was opened";
        EXPECT_DOUBLE_EQ(level["shipShown"].get<double>(), level["zonesOpened"].back()["at"].get<double>())
            << "the last zone opened brings the ship";
        EXPECT_GT(level["completed"].get<double>(), level["shipShown"].get<double>());
        EXPECT_NEAR(levels[i + 1]["startedAt"].get<double>() - level["startedAt"].get<double>(),
                    level["completed"].get<double>(), 30.0)
            << "the next level begins soon after the ship is reached";
    }
    EXPECT_NE(run.Output.find("level  file"), std::string::npos) << "the table is printed: " << run.Output;
}

// A level that begins with more blocks than the catalog's tolerance is named
// in a checker-style warning, in the file and in the table; at the
// tolerance itself it is not.
TEST(PaceReportTest, ALevelBegunWithTooManyBlocksIsWarnedAbout) {
    struct Case {
        int MostBlocks;
        bool Warned;
    };
    for (const Case c : {Case{-1, true}, Case{0, false}}) {
        SCOPED_TRACE("MostBlocksAtLevelStart " + std::to_string(c.MostBlocks));
        const fs::path folder = Testing::FreshTestFolder("pace-warning");
        fs::copy(fs::path(HEAPFIELD_SOURCE_DIR) / "content", folder / "content", fs::copy_options::recursive);
        nlohmann::ordered_json catalog = nlohmann::ordered_json::parse(std::ifstream(folder / "content/catalog.json"));
        catalog["Settings"]["BalanceSettings"]["MostBlocksAtLevelStart"] = c.MostBlocks;
        std::ofstream(folder / "content/catalog.json") << catalog.dump(2);
        const fs::path report = folder / "pace.json";
        const auto run = Testing::RunGame("--headless --autoplay --seconds 5 --data-dir " + (folder / "data").string() +
                                              " --content " + (folder / "content").string() + " --pace-report " +
                                              report.string(),
                                          "2>/dev/null");
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        const nlohmann::json pace = ReadJson(report);
        ASSERT_EQ(pace["levels"].size(), 1u);
        EXPECT_EQ(pace["levels"][0]["resourcesAtStart"].value("Block", 0), 0) << "a fresh start holds no blocks";
        const std::string line =
            "warning: levels/level1.json: resourcesAtStart.Block: level 1 began with 0 blocks, more than "
            "Settings.BalanceSettings.MostBlocksAtLevelStart (-1)";
        if (c.Warned) {
            EXPECT_EQ(pace["warnings"], nlohmann::json::array({line}));
            EXPECT_NE(run.Output.find(line), std::string::npos) << run.Output;
        } else {
            EXPECT_EQ(pace["warnings"], nlohmann::json::array());
            EXPECT_EQ(run.Output.find("warning:"), std::string::npos) << run.Output;
        }
    }
}

}  // namespace

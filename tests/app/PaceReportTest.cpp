/*
 * Lets the autoplayer play the built game and checks the pace report it writes. One test holds
 * each finished level's milestones against the catalog and level files that were played. The other
 * plays a copy of the content three times, changing one catalog setting between runs, to find the
 * exact point where a warning appears. The game's error stream is dropped, so the output searched
 * is the printed table.
 */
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

// A file that cannot be opened gives the parser no input, so it throws and the test fails.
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
    // This has to stop the test on failure, as the loop reads the entry after each of the five
    // levels, up to index 5.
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
            // A zone without an Unlocked key counts as locked.
            if (!zone.value("Unlocked", false)) locked.insert(zone["InstanceID"].get<std::uint64_t>());
            if (zone.value("LastZone", false)) last = zone["InstanceID"].get<std::uint64_t>();
        }
        // These keys are read below through a const reference, where looking up a missing key is
        // undefined, so their presence is settled first.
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
            // Equal times are allowed, so two zones may open at the same moment.
            EXPECT_GE(zone["at"].get<double>(), before) << "zones open in the order they are listed";
            before = zone["at"].get<double>();
        }
        EXPECT_TRUE(opened.contains(last)) << "the last zone was opened";
        EXPECT_DOUBLE_EQ(level["shipShown"].get<double>(), level["zonesOpened"].back()["at"].get<double>())
            << "the last zone opened brings the ship";
        EXPECT_GT(level["completed"].get<double>(), level["shipShown"].get<double>());
        // Milestones count from their level's start, while startedAt runs on through the whole
        // chain. A level begun at 100 and completed at 80 puts the next start between 150 and 210.
        EXPECT_NEAR(levels[i + 1]["startedAt"].get<double>() - level["startedAt"].get<double>(),
                    level["completed"].get<double>(), 30.0)
            << "the next level begins soon after the ship is reached";
    }
    EXPECT_NE(run.Output.find("level  file"), std::string::npos) << "the table is printed: " << run.Output;
}

// A level that begins with more blocks than the catalog's tolerance is named
// in a checker-style warning, in the file and in the table; at the
// tolerance itself it is not. Level 2 begins with what level 1 left over.
TEST(PaceReportTest, ALevelBegunWithTooManyBlocksIsWarnedAbout) {
    const fs::path folder = Testing::FreshTestFolder("pace-warning");
    // The catalog is rewritten below, so the test works on a copy and leaves the shipped content
    // alone.
    fs::copy(fs::path(HEAPFIELD_SOURCE_DIR) / "content", folder / "content", fs::copy_options::recursive);
    const fs::path catalogFile = folder / "content/catalog.json";
    // Sets the tolerance, plays level 1 and returns the printed table with the report. The data
    // folder is named after the tolerance, so calls with different numbers each begin without a
    // save.
    const auto play = [&](int mostBlocks) {
        nlohmann::ordered_json catalog = nlohmann::ordered_json::parse(std::ifstream(catalogFile));
        catalog["Settings"]["BalanceSettings"]["MostBlocksAtLevelStart"] = mostBlocks;
        // The temporary stream closes at the end of this statement, so the catalog is fully
        // written before the game starts.
        std::ofstream(catalogFile) << catalog.dump(2);
        const fs::path data = folder / ("data" + std::to_string(mostBlocks));
        const auto run = Testing::RunGame("--headless --autoplay --seconds 120 --levels 1 --data-dir " + data.string() +
                                              " --content " + (folder / "content").string() + " --pace-report " +
                                              (data / "pace.json").string(),
                                          "2>/dev/null");
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        return std::pair{run.Output, ReadJson(data / "pace.json")};
    };
    // The first run only measures: its tolerance is meant to be out of reach, and the blocks level
    // 2 began with set the next two. This relies on the autoplayer leaving the same number over
    // each time. Were it 12, a tolerance of 12 would give no warning, and 11 would give one naming
    // both 12 and 11.
    const auto [firstTable, first] = play(1000);
    ASSERT_EQ(first["levels"].size(), 2u) << first.dump();
    EXPECT_EQ(first["levels"][0]["resourcesAtStart"].value("Block", 0), 0) << "a fresh start holds no blocks";
    // A resource missing from the report reads as 0.
    const int blocks = first["levels"][1]["resourcesAtStart"].value("Block", 0);
    ASSERT_GT(blocks, 0) << "level 1 leaves blocks over";
    EXPECT_EQ(first["warnings"], nlohmann::json::array());

    const auto [atTable, at] = play(blocks);
    EXPECT_EQ(at["warnings"], nlohmann::json::array()) << "as many as the tolerance is not too many";
    EXPECT_EQ(atTable.find("warning:"), std::string::npos) << atTable;

    const auto [overTable, over] = play(blocks - 1);
    const std::string line = "warning: levels/level2.json: resourcesAtStart.Block: level 2 began with " +
                             std::to_string(blocks) + " blocks, more than Settings.BalanceSettings.MostBlocksAtLevelStart (" +
                             std::to_string(blocks - 1) + ")";
    // Comparing the whole array also proves that level 1, begun with no blocks, gets no warning.
    EXPECT_EQ(over["warnings"], nlohmann::json::array({line}));
    EXPECT_NE(overTable.find(line), std::string::npos) << overTable;
}

}  // namespace

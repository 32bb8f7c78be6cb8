/*
 * Builds analytics files with the engine's own line encoder, runs the report on them and compares
 * the printed text, the error text and the exit code. In the fixture, Line collects events in
 * Lines, Write puts text on disk, and Report fills Out and Err. The last test starts the game as a
 * process instead, to check how the command picks its file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AnalyticsReport.h"
#include "engine/analytics/AnalyticsEventJson.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::AnalyticsParameters;

// The name is derived from the number, so number 2 gives "level_2"; difficulty, type and the
// random flag are the same for each level.
AnalyticsParameters Level(std::int32_t number, std::int32_t count, std::int32_t loop) {
    return AnalyticsParameters{{"level_number", number}, {"level_name", "level_" + std::to_string(number)},
                               {"level_count", count},   {"level_diff", "normal"},
                               {"level_loop", loop},     {"level_random", false},
                               {"level_type", "normal"}};
}

// Adds the result fields to the level fields, with the loop fixed at 1: Finish(1, 2, 23.5f) is a
// win on level_1 out of 2 levels after 23.5 s.
AnalyticsParameters Finish(std::int32_t number, std::int32_t count, float time) {
    AnalyticsParameters parameters = Level(number, count, 1);
    parameters.Set("result", "win").Set("time", time).Set("progress", 100);
    return parameters;
}

AnalyticsParameters Ad(const char* type, const char* result) {
    return AnalyticsParameters{{"ad_type", type},
                               {"placement", AnalyticsParameters{{"rewarded_item", "Coins"}}},
                               {"result", result},
                               {"connection", true}};
}

class AnalyticsReportTest : public ::testing::Test {
protected:
    AnalyticsReportTest() : Folder(Testing::FreshTestFolder("analytics-report")) {}

    // Only appends to Lines; nothing is on disk until a test passes the text to Write.
    void Line(const std::string& name, const AnalyticsParameters& parameters, double seconds) {
        Lines += Engine::AnalyticsEventLine(name, parameters, Engine::SecondsToTicks(seconds)) + "\n";
    }
    // The default name has to equal Engine::AnalyticsFileName, because the command test writes
    // with it and expects the game to find the file by itself.
    fs::path Write(const std::string& text, const char* name = "analytics.jsonl") const {
        const fs::path file = Folder / name;
        // Binary mode keeps the newlines as single bytes. The unnamed stream closes at the end of
        // this statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Clears both streams first, so a test can report on several files in a loop and see only the
    // latest output.
    int Report(const fs::path& file) {
        Out.str("");
        Err.str("");
        return Heapfield::PrintAnalyticsReport(file, Out, Err);
    }

    fs::path Folder;
    std::string Lines;
    std::ostringstream Out, Err;
};

TEST_F(AnalyticsReportTest, SumsUpEventsLevelsAndAdResults) {
    Line("level_start", Level(1, 1, 1), 0.5);
    // An unlock event carries no level number. The two written after the start of level 1 are
    // counted for level 1, and the one written after the start of level 2 for level 2.
    Line("zone_unlock", AnalyticsParameters{{"zone_id", std::uint64_t{110002}}}, 10.0);
    Line("video_ads_watch", Ad("rewarded", "watched"), 12.0);
    Line("zone_unlock", AnalyticsParameters{{"zone_id", std::uint64_t{110003}}}, 20.0);
    Line("level_start", Level(2, 2, 1), 24.0);
    // Written after level 2 has started, at the same 24.0 s, yet it must count for level 1, the
    // number in its own parameters. Level 2 is left with no finish and shows a dash for its mean
    // time.
    Line("level_finish", Finish(1, 2, 23.5f), 24.0);
    Line("video_ads_watch", Ad("rewarded", "watched"), 30.0);
    Line("video_ads_started", Ad("interstitial", "started"), 31.0);
    Line("zone_unlock", AnalyticsParameters{{"zone_id", std::uint64_t{210002}}}, 40.0);
    const fs::path file = Write(Lines);

    ASSERT_EQ(Report(file), 0) << Err.str();
    EXPECT_EQ(Err.str(), "");
    EXPECT_EQ(Out.str(), file.string() +
                             ": 9 events, game time 0.5 s to 40.0 s\n"
                             "\n"
                             "Events\n"
                             "  level_finish            1\n"
                             "  level_start             2\n"
                             "  video_ads_started       1\n"
                             "  video_ads_watch         2\n"
                             "  zone_unlock             3\n"
                             "\n"
                             "Levels\n"
                             "  number  name     loop  starts  finishes  zone unlocks  mean finish time\n"
                             "       1  level_1     1       1         1             2            23.5 s\n"
                             "       2  level_2     1       1         0             1                 -\n"
                             "\n"
                             "Ad results\n"
                             "  event              ad_type       result    count\n"
                             "  video_ads_started  interstitial  started       1\n"
                             "  video_ads_watch    rewarded      watched       2\n");
}

TEST_F(AnalyticsReportTest, AnEmptyFileHasNoEvents) {
    const fs::path file = Write("");
    // An empty file is a valid report with exit code 0; only the one line is printed, with no
    // tables.
    EXPECT_EQ(Report(file), 0);
    EXPECT_EQ(Out.str(), file.string() + ": no events\n");
}

TEST_F(AnalyticsReportTest, AFileThatCannotBeReadIsRefusedNamingTheFileAndTheLine) {
    Line("level_start", Level(1, 1, 1), 0.5);
    const fs::path broken =
        Write(Lines + "\n" + R"({"event":"zone_unlock","gameTime":1,"parameters":{"zone_id":3}})" + "\n",
              "broken.jsonl");
    // The cut line has 18 bytes and no newline, so the syntax error at byte 19 is where the text
    // ends.
    const fs::path cut = Write(Lines + R"({"event":"zone_unl)", "cut.jsonl");
    struct Case {
        fs::path File;
        std::string Error;
    };
    const Case cases[] = {
        {Folder / "missing.jsonl", (Folder / "missing.jsonl").string() + ": no such analytics file"},
        {Folder, Folder.string() + ": not a file"},
        {broken,
         broken.string() + ":3: parameters.zone_id: expected an object of one member naming the type"},
        {cut, cut.string() + ":2: not JSON: syntax error at byte 19"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Report(c.File), 2) << c.File;
        EXPECT_EQ(Err.str(), "heapfield: " + c.Error + "\n");
        // The broken and the cut file both start with a good event, so this fails if the report
        // prints before it has read the whole file.
        EXPECT_EQ(Out.str(), "") << "nothing half-reported";
    }
}

TEST_F(AnalyticsReportTest, TheCommandReadsTheDataFoldersFileUnlessItIsGivenOne) {
    Line("level_start", Level(1, 1, 1), 0.5);
    Write(Lines);
    // Standard error is dropped here, so that Output has to begin with the report itself; the
    // second run keeps it, because the message is looked for there.
    const auto byDefault =
        Testing::RunGame("--analytics-report --data-dir " + Folder.string(), "2>/dev/null");
    EXPECT_EQ(byDefault.ExitCode, 0);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix. One event is also worded in the singular.
    EXPECT_EQ(byDefault.Output.rfind((Folder / Engine::AnalyticsFileName).string() + ": 1 event,", 0), 0u)
        << byDefault.Output;

    const auto missing = Testing::RunGame("--analytics-report " + (Folder / "none.jsonl").string());
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_NE(missing.Output.find("none.jsonl: no such analytics file"), std::string::npos) << missing.Output;
}

}  // namespace

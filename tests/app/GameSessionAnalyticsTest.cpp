/*
 * Plays the shipped content headless and reads the analytics file back from the data folder. Two
 * frames of play must leave the level's start on disk, while an event reported afterwards must
 * stay out of the file until the loop quits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/core/CaptureLog.h"
#include "engine/platform/AtomicFile.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// A session of the shipped game, headless, with its analytics in a fresh data folder.
class GameSessionAnalyticsTest : public ::testing::Test {
protected:
    GameSessionAnalyticsTest() {
        Options.Headless = true;
        Options.DataDir = Testing::FreshTestFolder("session-analytics");
        Options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    }
    std::string Written() const {
        // No file content reads as empty text, so the searches below simply find nothing.
        return Engine::ReadWholeFile(*Options.DataDir / Engine::AnalyticsFileName).value_or("");
    }

    Heapfield::LaunchOptions Options;
    Engine::CaptureLog Log;
};

TEST_F(GameSessionAnalyticsTest, TheGameReportsToTheDataFolderAndStartsTheSecondService) {
    Heapfield::GameSession session(Options, Engine::AppInfo{"0.3.2"}, Log);
    session.StartGame(Options.ContentDir, "0.3.2");
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Second analytics service initialized"), 1);
    session.Loop().RunFrames(2);
    // Searching backwards from position 0 can match only at the very start, so this event has to
    // be the file's first.
    EXPECT_EQ(Written().rfind(R"({"event":"level_start",)", 0), 0u) << Written();

    session.Analytics().ReportEvent("probe", {});
    EXPECT_EQ(Written().find("probe"), std::string::npos);
    session.Loop().Quit();
    EXPECT_NE(Written().find(R"({"event":"probe",)"), std::string::npos)
        << "what is buffered is sent at quit";
}

}  // namespace

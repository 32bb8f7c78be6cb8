/*
 * Runs the game in two ways: in-process through RunHeadless, with a captured log and a string
 * stream for the summary, and as the built executable, judged by its exit code, its output and the
 * screenshots it writes. Each test clears a folder of its own name first, so no save from an
 * earlier run changes the result. The in-process runs also take a callback that can ask them to
 * stop early.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRun.h"
#include "engine/core/CaptureLog.h"
#include "engine/render/Image.h"
#include "support/ProcessRunner.h"

namespace {

namespace fs = std::filesystem;

// Deletes what an earlier run left but does not create the folder: that is left to the game. Tests
// sharing a name would delete each other's files.
fs::path TempFolder(const std::string& name) {
    const fs::path folder = fs::path(HEAPFIELD_TEST_BINARY_DIR) / "tmp" / name;
    fs::remove_all(folder);
    return folder;
}

TEST(HeadlessRunTest, SummaryReportsExactFramesAndFixedSteps) {
    struct Case {
        int Fps;
        std::int64_t Frames;
    };
    // Ten seconds make 600 frames at 60 fps and 300 at 30, yet both cases expect 500 fixed steps,
    // 50 a second, because the simulation's step does not depend on the frame rate.
    for (const Case c : {Case{60, 600}, Case{30, 300}}) {
        Heapfield::LaunchOptions options;
        options.Headless = true;
        options.Seconds = 10;
        options.Fps = c.Fps;
        options.Summary = true;
        // TempFolder has just removed the parent, so the run has to create both levels of this
        // path.
        options.DataDir = TempFolder("summary") / "nested";
        options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
        Engine::CaptureLog log;
        std::ostringstream out;
        const auto result = Heapfield::RunHeadless(options, Engine::AppInfo{"9.9.9-test"}, log, out, [] { return false; });
        EXPECT_EQ(result.ExitCode, 0);
        const auto summary = nlohmann::json::parse(out.str());
        EXPECT_EQ(summary["version"], "9.9.9-test");
        EXPECT_EQ(summary["frames"], c.Frames);
        EXPECT_EQ(summary["fixedSteps"], 500);
        EXPECT_DOUBLE_EQ(summary["simSeconds"].get<double>(), 10.0);
        EXPECT_TRUE(fs::is_directory(*options.DataDir)) << "the data folder is created at start";
    }
}

TEST(HeadlessRunTest, StopRequestEndsTheRunWithAQuit) {
    Heapfield::LaunchOptions options;
    options.Seconds = 100;
    options.Summary = true;
    options.DataDir = TempFolder("stop");
    options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    Engine::CaptureLog log;
    std::ostringstream out;
    int polls = 0;
    // The first ten polls answer false and the eleventh true. With one poll ahead of each frame
    // that gives exactly ten frames, far short of the 100 seconds asked for.
    Heapfield::RunHeadless(options, Engine::AppInfo{"t"}, log, out, [&] { return ++polls > 10; });
    EXPECT_EQ(nlohmann::json::parse(out.str())["frames"], 10);
}

// Files may not grow at all: the quit save of a two-second run, the only
// save it makes, fails as on a full disk or a read-only folder. The log
// says so before the run returns, and the run fails.
TEST(HeadlessRunTest, AFailedQuitSaveIsLoggedAndFailsTheRun) {
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.Seconds = 2;
    options.DataDir = TempFolder("quit-save");
    options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    Engine::CaptureLog log;
    std::ostringstream out;
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write returns an error instead, which the game can log.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit none = original;
    // Only the soft limit drops to zero. The hard limit stays as it was, so the process may raise
    // the soft one again afterwards.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    const auto failed = Heapfield::RunHeadless(options, Engine::AppInfo{"t"}, log, out, [] { return false; });
    // The limit covers the whole process, so it is put back before the checks and before the
    // second run, which must be able to write.
    setrlimit(RLIMIT_FSIZE, &original);
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "failed: cannot write"), 1) << "the reason";
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Game data failed to save"), 1);

    // A log of its own keeps the second run's count apart from the failed run's messages.
    Engine::CaptureLog again;
    const auto saved = Heapfield::RunHeadless(options, Engine::AppInfo{"t"}, again, out, [] { return false; });
    EXPECT_EQ(saved.ExitCode, 0);
    EXPECT_EQ(again.Count(Engine::LogLevel::Info, "Game data has been saved"), 1) << "the quit save, with room to write";
}

using Testing::RunGame;

TEST(HeadlessRunTest, ExecutableHonoursItsCommandLine) {
    const std::string dataDir = TempFolder("exe").string();
    const auto run = RunGame("--headless --seconds 1 --summary --data-dir " + dataDir);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // One second gives 60 frames and 50 fixed steps. The search also needs the two keys side by
    // side, in this order and without spaces.
    EXPECT_NE(run.Output.find("\"frames\":60,\"fixedSteps\":50"), std::string::npos) << run.Output;

    const auto version = RunGame("--version");
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, "heapfield 0.3.2\n");

    const auto bad = RunGame("--fps nope");
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_NE(bad.Output.find("Usage"), std::string::npos) << bad.Output;

    // The test environment has SDL's offscreen driver: the window is real but unseen.
    const fs::path shot = fs::path(dataDir) / "window.png";
    const auto window = RunGame("--window --seconds 0.5 --summary --screenshot " + shot.string() + " --data-dir " + dataDir);
    EXPECT_EQ(window.ExitCode, 0) << window.Output;
    EXPECT_NE(window.Output.find("\"frames\":"), std::string::npos) << window.Output;
    EXPECT_TRUE(fs::exists(shot));

    const fs::path headlessShot = fs::path(dataDir) / "headless.png";
    const auto headless = RunGame("--headless --seconds 0.5 --screenshot " + headlessShot.string() + " --data-dir " + dataDir);
    EXPECT_EQ(headless.ExitCode, 0) << headless.Output;
    ASSERT_TRUE(fs::exists(headlessShot));
    const auto picture = Engine::ReadPng(headlessShot);
    // With no --window-size given, the picture is upright, 540 by 960.
    EXPECT_EQ(picture.Width, 540);
    EXPECT_EQ(picture.Height, 960);
}

TEST(HeadlessRunTest, TheWindowSizeSetsThePictureOfBothRuns) {
    const std::string dataDir = TempFolder("window-size").string();
    for (const char* mode : {"--headless", "--window"}) {
        SCOPED_TRACE(mode);
        const fs::path shot = fs::path(dataDir) / "landscape.png";
        // Both modes write to the same path, so the old picture goes first. Otherwise the window
        // run could pass on the headless run's file.
        fs::remove(shot);
        const auto run = RunGame(std::string(mode) + " --seconds 0.5 --window-size 960x540 --screenshot " +
                                 shot.string() + " --data-dir " + dataDir);
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        ASSERT_TRUE(fs::exists(shot));
        const auto picture = Engine::ReadPng(shot);
        EXPECT_EQ(picture.Width, 960);
        EXPECT_EQ(picture.Height, 540);
    }
}

}  // namespace

/*
 * Parses argument lists in memory and checks the options, the exit code and the error text, then
 * checks how the display mode is chosen from flags and environment. Parse adds the program name
 * and catches the output. An accepted command line fills Options; a refused one, and also --help,
 * leaves Options empty and tells the outcome through ExitCode. Tests therefore assert Options
 * before they look inside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TestFolder.h"

namespace {

using Heapfield::DisplayMode;

Heapfield::ParsedCommandLine Parse(std::vector<const char*> args, std::string* errors = nullptr) {
    // The parser expects the arguments as main gets them, with the program's name first. The list
    // is taken by value, so the caller's own table is not changed.
    args.insert(args.begin(), "heapfield");
    std::ostringstream out, err;
    auto parsed = Heapfield::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    // The error text is handed back only to tests that ask for it; normal output is dropped.
    if (errors) *errors = err.str();
    return parsed;
}

TEST(CommandLineTest, ReadsEveryOption) {
    const auto parsed = Parse({"--headless", "--seconds", "2.5", "--fps", "30", "--max-fps", "120", "--seed", "99",
                               "--data-dir", "/tmp/heapfield-data", "--summary"});
    ASSERT_TRUE(parsed.Options);
    const auto& o = *parsed.Options;
    EXPECT_TRUE(o.Headless);
    EXPECT_FALSE(o.Window);
    // 2.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(o.Seconds, 2.5);
    EXPECT_EQ(o.Fps, 30);
    EXPECT_EQ(o.MaxFps, 120);
    EXPECT_EQ(o.Seed, 99u);
    EXPECT_EQ(o.DataDir, std::filesystem::path("/tmp/heapfield-data"));
    EXPECT_TRUE(o.Summary);
}

TEST(CommandLineTest, APaceReportGoesWithTheAutoplayer) {
    // The report needs both of the other flags: the bad options further down include --pace-report
    // alone and --pace-report with --window and --autoplay.
    const auto parsed = Parse({"--headless", "--autoplay", "--pace-report", "pace.json"});
    ASSERT_TRUE(parsed.Options);
    EXPECT_EQ(parsed.Options->PaceReport, std::filesystem::path("pace.json"));
    EXPECT_FALSE(Parse({"--headless"}).Options->PaceReport);
}

TEST(CommandLineTest, DefaultsAreFixed) {
    const auto parsed = Parse({});
    ASSERT_TRUE(parsed.Options);
    // An option without a default stays empty instead of holding a special number, so "not given"
    // can be told from a given value.
    EXPECT_FALSE(parsed.Options->Seconds);
    EXPECT_EQ(parsed.Options->Fps, 60);
    EXPECT_EQ(parsed.Options->MaxFps, 60);
    EXPECT_EQ(parsed.Options->Seed, 1u);
    EXPECT_FALSE(parsed.Options->DataDir);
    // The default content folder has to exist on the machine that runs the test.
    EXPECT_TRUE(std::filesystem::is_directory(parsed.Options->ContentDir));
    EXPECT_FALSE(parsed.Options->StartLevel);
    EXPECT_FALSE(parsed.Options->WatchContent);
}

// The chain's length is the content's to tell (the run refuses a level past
// it); the command line refuses what no chain has.
TEST(CommandLineTest, TheDesignersStartLevelAndWatch) {
    const auto both = Parse({"--level", "3", "--watch-content"});
    ASSERT_TRUE(both.Options);
    EXPECT_EQ(both.Options->StartLevel, 3);
    EXPECT_TRUE(both.Options->WatchContent);
    // Levels are counted from 1, so 0 and -1 are too low; "two" is not a number and 1.5 is not a
    // whole one.
    for (const char* level : {"0", "-1", "two", "1.5"}) {
        std::string errors;
        const auto parsed = Parse({"--level", level}, &errors);
        EXPECT_EQ(parsed.ExitCode, Heapfield::UsageExitCode) << level;
        EXPECT_NE(errors.find("Usage"), std::string::npos) << level;
    }
    EXPECT_NE(Heapfield::UsageText().find("--level INT"), std::string::npos);
}

TEST(CommandLineTest, BadOptionsAskForUsageWithExitCodeTwo) {
    // Covers unknown flags, missing values, values out of range, flags that exclude each other and
    // stray words. For --max-fps, 29 and 241 are refused, while ReadsEveryOption has 120 accepted.
    const std::vector<std::vector<const char*>> bad = {
        {"--frobnicate"},       {"--fps", "0"},         {"--fps", "many"},
        {"--seconds", "-1"},    {"--seconds"},          {"--headless", "--window"},
        {"--content", "/nonexistent/heapfield/content"}, {"stray"},
        {"--max-fps", "29"},    {"--max-fps", "241"},   {"--max-fps", "fast"},
        {"--pace-report", "pace.json"}, {"--window", "--autoplay", "--pace-report", "pace.json"},
    };
    for (const auto& args : bad) {
        std::string errors;
        const auto parsed = Parse(args, &errors);
        EXPECT_FALSE(parsed.Options) << args[0];
        EXPECT_EQ(parsed.ExitCode, Heapfield::UsageExitCode) << args[0];
        EXPECT_NE(errors.find("Usage"), std::string::npos) << errors;
    }
}

// Values that would run nothing, or run with another number than asked, and
// exit 0 are refused like any bad option.
TEST(CommandLineTest, ValuesThatRunNothingOrWrapAroundAskForUsageWithExitCodeTwo) {
    // The table below keeps a pointer into this string, so it has to live as long as the table. A
    // folder is refused where --replay wants a file.
    const std::string folder = std::filesystem::temp_directory_path().string();
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold, and -1 would
    // wrap round to the largest seed. 1e10 seconds lies above the limit of 9e9.
    const std::vector<std::vector<const char*>> bad = {
        {"--seconds", "nan"},  {"--seconds", "inf"},
        {"--seconds", "1e10"}, {"--seed", "-1"},
        {"--seed", "18446744073709551616"}, {"--replay", folder.c_str()},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(std::string(args[0]) + " " + args[1]);
        std::string errors;
        const auto parsed = Parse(args, &errors);
        EXPECT_FALSE(parsed.Options);
        EXPECT_EQ(parsed.ExitCode, Heapfield::UsageExitCode);
        // The message must name the option at fault, as in "heapfield: --seed: ", and not merely
        // print the usage.
        EXPECT_NE(errors.find(std::string("heapfield: ") + args[0] + ": "), std::string::npos) << errors;
        EXPECT_NE(errors.find("Usage"), std::string::npos) << errors;
    }
    // The largest accepted values, just inside the limits: 9e9 seconds and 2^64 - 1 for the seed,
    // which must arrive without being rounded.
    const auto longest = Parse({"--seconds", "9e9", "--seed", "18446744073709551615"});
    ASSERT_TRUE(longest.Options);
    EXPECT_EQ(longest.Options->Seconds, 9e9);
    EXPECT_EQ(longest.Options->Seed, 18446744073709551615ull);
}

TEST(CommandLineTest, ARangeErrorNamesItsBoundsInAFewDigits) {
    const struct {
        std::vector<const char*> Args;
        const char* Bounds;
    } cases[] = {{{"--seconds", "-1"}, "0 to 9e9"}, {{"--levels", "0"}, "1 to 2147483647"}};
    for (const auto& c : cases) {
        std::string errors;
        EXPECT_FALSE(Parse(c.Args, &errors).Options);
        // Only the first line holds the error itself. The usage text that follows would break the
        // length limit and might contain the bounds by chance.
        const std::string firstLine = errors.substr(0, errors.find('\n'));
        EXPECT_NE(firstLine.find(c.Bounds), std::string::npos) << firstLine;
        // Keeps the bounds short: 9e9 must not be written out as a long decimal number.
        EXPECT_LT(firstLine.size(), 100u) << firstLine;
    }
}

TEST(CommandLineTest, RecordGoesWithAScriptOrAReplayAndAReplayExcludesAScript) {
    // Kept in a named string because the cases below point into its characters.
    const std::string script = (Testing::FreshTestFolder("command-line") / "script.json").string();
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before a command line names it.
    std::ofstream(script) << R"({"events": []})";
    struct Case {
        std::vector<const char*> Args;
        bool Accepted;
    };
    // Recording combines with a script or with a replay. A script and a replay would both supply
    // the input, so that pair is refused, as is --record without a file name.
    const Case cases[] = {
        {{"--record", "run.jsonl"}, true},
        {{"--replay", "run.jsonl"}, true},
        {{"--input-script", script.c_str(), "--record", "run.jsonl"}, true},
        {{"--replay", "run.jsonl", "--record", "again.jsonl"}, true},
        {{"--replay", "run.jsonl", "--input-script", script.c_str()}, false},
        {{"--record"}, false},
    };
    for (const Case& c : cases) {
        std::string errors;
        const auto parsed = Parse(c.Args, &errors);
        EXPECT_EQ(parsed.Options.has_value(), c.Accepted) << c.Args.size() << " arguments from " << c.Args[0];
        if (!c.Accepted) {
            EXPECT_EQ(parsed.ExitCode, Heapfield::UsageExitCode) << errors;
        }
    }
    // The two paths must not be swapped: the run is read from one file and written to the other.
    const auto both = Parse({"--replay", "in.jsonl", "--record", "out.jsonl"});
    ASSERT_TRUE(both.Options);
    EXPECT_EQ(both.Options->Replay, std::filesystem::path("in.jsonl"));
    EXPECT_EQ(both.Options->Record, std::filesystem::path("out.jsonl"));
    const auto neither = Parse({});
    ASSERT_TRUE(neither.Options);
    EXPECT_FALSE(neither.Options->Replay);
    EXPECT_FALSE(neither.Options->Record);
}

TEST(CommandLineTest, TheAnalyticsReportTakesAFileOrFallsBackToTheDataFolders) {
    const auto named = Parse({"--analytics-report", "run.jsonl"});
    ASSERT_TRUE(named.Options);
    EXPECT_EQ(named.Options->AnalyticsReport, std::filesystem::path("run.jsonl"));
    // The word after --analytics-report is another option here and must not be taken for the file
    // name.
    const auto plain = Parse({"--analytics-report", "--data-dir", "/tmp/heapfield-data"});
    ASSERT_TRUE(plain.Options);
    // An empty path means that the report was asked for without a file, while an empty option, as
    // in Parse({}) below, means that it was not asked for.
    EXPECT_EQ(plain.Options->AnalyticsReport, std::filesystem::path()) << "the data folder's own";
    EXPECT_EQ(plain.Options->DataDir, std::filesystem::path("/tmp/heapfield-data"));
    EXPECT_FALSE(Parse({}).Options->AnalyticsReport);
    EXPECT_EQ(Parse({"--analytics-report", "--check-content"}).ExitCode, Heapfield::UsageExitCode);
}

TEST(CommandLineTest, TheWindowSizeIsWidthByHeightInBoundsAndPortraitUnlessGiven) {
    const auto portrait = Parse({});
    ASSERT_TRUE(portrait.Options);
    EXPECT_EQ(portrait.Options->WindowWidth, 540);
    EXPECT_EQ(portrait.Options->WindowHeight, 960);
    // Both limits are accepted for width and for height, and 99 and 4097 fall just outside them.
    // The separator must be a small x with no space, and 99999999999 does not fit a 32-bit
    // integer.
    const struct {
        const char* Size;
        int Width, Height;  // 0: refused
    } cases[] = {
        {"960x540", 960, 540},  {"100x4096", 100, 4096}, {"4096x100", 4096, 100},
        {"99x540", 0, 0},       {"960x4097", 0, 0},      {"960", 0, 0},
        {"960x", 0, 0},         {"x540", 0, 0},          {"960x540x2", 0, 0},
        {"-960x540", 0, 0},     {"960X540", 0, 0},       {"960x 540", 0, 0},
        {"960.5x540", 0, 0},    {"99999999999x540", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        std::string errors;
        const auto parsed = Parse({"--window-size", c.Size}, &errors);
        // A width of 0 can mark the refused cases because 0 is below the accepted range.
        if (c.Width == 0) {
            EXPECT_FALSE(parsed.Options);
            EXPECT_EQ(parsed.ExitCode, Heapfield::UsageExitCode);
            EXPECT_NE(errors.find("--window-size: expected WIDTHxHEIGHT, each from 100 to 4096"), std::string::npos)
                << errors;
            // A refused size has no Options, so the checks below must not run for it.
            continue;
        }
        ASSERT_TRUE(parsed.Options) << errors;
        EXPECT_EQ(parsed.Options->WindowWidth, c.Width);
        EXPECT_EQ(parsed.Options->WindowHeight, c.Height);
    }
}

// Help gives no options either but is a success, so a caller has to go by ExitCode and not take
// empty Options for an error.
TEST(CommandLineTest, HelpExitsWithZero) {
    const auto parsed = Parse({"--help"});
    EXPECT_FALSE(parsed.Options);
    EXPECT_EQ(parsed.ExitCode, 0);
}

TEST(CommandLineTest, DisplayModeFollowsFlagsThenTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* Name;
        bool HeadlessFlag, WindowFlag;
        Env Environment;
        DisplayMode Expected;
    };
    // A flag decides first. Without one, an offscreen or dummy video driver means headless even
    // when DISPLAY is set, and otherwise a display that is not empty opens a window. DISPLAY=":0"
    // with the offscreen driver therefore gives Headless.
    const Case cases[] = {
        {"no display", false, false, {}, DisplayMode::Headless},
        {"X display", false, false, {{"DISPLAY", ":0"}}, DisplayMode::Window},
        {"Wayland", false, false, {{"WAYLAND_DISPLAY", "wayland-0"}}, DisplayMode::Window},
        {"empty DISPLAY", false, false, {{"DISPLAY", ""}}, DisplayMode::Headless},
        {"offscreen driver", false, false, {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}},
         DisplayMode::Headless},
        {"dummy driver", false, false, {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "dummy"}}, DisplayMode::Headless},
        {"--headless on a display", true, false, {{"DISPLAY", ":0"}}, DisplayMode::Headless},
        {"--window without display", false, true, {}, DisplayMode::Window},
    };
    for (const auto& c : cases) {
        Heapfield::LaunchOptions options;
        options.Headless = c.HeadlessFlag;
        options.Window = c.WindowFlag;
        const Env env = c.Environment;
        // Takes the place of the process environment, so the result does not depend on the
        // machine. A missing name gives nullopt and an empty value gives an empty string; the
        // "empty DISPLAY" case needs that difference.
        auto lookup = [env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(Heapfield::ChooseDisplayMode(options, lookup, true), c.Expected) << c.Name;
        // The last argument tells whether the build has a window. Without one, each case that does
        // not ask for --window must come out headless, even with a display present.
        if (!c.WindowFlag) {
            EXPECT_EQ(Heapfield::ChooseDisplayMode(options, lookup, false), DisplayMode::Headless)
                << c.Name << " in a build without a window";
        }
    }
}

}  // namespace

/*
 * Turns the program's arguments into LaunchOptions and decides between a window and a headless
 * run. CLI11 does the parsing; the validators at the top refuse values while it parses, so the
 * code after the parse works on values already checked. Options with a plain default are bound
 * straight to their LaunchOptions field, while those that may be absent go through a local
 * variable and are copied only when given. The display choice takes its environment as a function,
 * so it can be asked about any environment, and ProcessEnvironment supplies the real one.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include <CLI/CLI.hpp>

namespace Heapfield {
namespace {

// A number in [min, max]; NaN is not one, whatever the range says.
CLI::Validator FiniteIn(double min, double max) {
    // The lambda copies both bounds because the validator outlives this call. It returns an empty
    // string to accept a value and the error text to refuse it, as CLI11 expects of a validator.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double value = 0.0;
            try {
                // Throws both for text that does not begin with a number and for one too large for
                // a double; the handler below gives the same message for the two.
                value = std::stod(text);
            } catch (const std::exception&) {
                return "not a number: " + text;
            }
            // NaN compares false with both bounds and would slip through the range test alone,
            // hence the separate test for finite values.
            if (!std::isfinite(value) || value < min || value > max) {
                return "must be from " + CLI::detail::to_string(min) + " to " + CLI::detail::to_string(max) +
                       ", not " + text;
            }
            return {};
        },
        "NUMBER in [" + CLI::detail::to_string(min) + " - " + CLI::detail::to_string(max) + "]");
}

// The longest run --seconds asks for: its nanoseconds fit in Engine::Ticks.
constexpr double LongestRunSeconds = 9e9;

// A number of seconds of game time that a run can count to; "nan", "inf" and
// negative numbers are refused, which CLI11's range check lets NaN pass.
const CLI::Validator RunSeconds(
    [](std::string& input) -> std::string {
        char* end = nullptr;
        const double seconds = std::strtod(input.c_str(), &end);
        // strtod leaves `end` at the first character it could not use, so "12s" stops at the s and
        // is refused. Empty text needs its own test: there `end` already points at the terminator,
        // and the value 0 would pass.
        if (input.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > LongestRunSeconds) {
            return "expected seconds from 0 to 9e9, not " + input;
        }
        return {};
    },
    "SECONDS");

// A seed is a whole number from 0 to 2^64 - 1, written in decimal digits;
// CLI11 would wrap "-1" around to the largest one and cut a larger number
// down to it.
const CLI::Validator Seed(
    [](std::string& input) -> std::string {
        std::uint64_t seed = 0;
        // from_chars takes no minus sign for an unsigned type, skips no blanks and reports
        // overflow, so "-1", " 5" and 18446744073709551616 all come back with an error. Comparing
        // `end` with the end of the text refuses "12x", of which only the 12 is read.
        const auto [end, error] = std::from_chars(input.data(), input.data() + input.size(), seed);
        if (input.empty() || error != std::errc() || end != input.data() + input.size()) {
            return "expected a whole number from 0 to 18446744073709551615, not " + input;
        }
        return {};
    },
    "UINT64");

// A file that may be missing (the run says so itself), but not a folder.
const CLI::Validator NotAFolder(
    [](std::string& input) -> std::string {
        std::error_code error;
        // With the error_code overload a path that is missing or cannot be examined gives false
        // instead of an exception, and so passes.
        if (std::filesystem::is_directory(input, error)) return input + " is a folder, not a file";
        return {};
    },
    "FILE");

// The sides a window may have, in window units.
constexpr int SmallestWindowSide = 100;
constexpr int LargestWindowSide = 4096;

// "WxH" in whole window units, each side within the bounds above.
std::optional<std::pair<int, int>> ReadWindowSize(const std::string& text) {
    // Only the first small x divides the text. "540x960" gives 540 and 960; in "540x960x2" the
    // second part is "960x2", which is not read to its end and is refused.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    int sides[2] = {0, 0};
    // The parts are views into `text`, so reading them copies nothing, but they hold only while
    // `text` lives.
    const std::string_view whole(text);
    const std::string_view parts[2] = {whole.substr(0, cross), whole.substr(cross + 1)};
    for (int i = 0; i < 2; ++i) {
        const auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), sides[i]);
        if (parts[i].empty() || error != std::errc() || end != parts[i].data() + parts[i].size()) return std::nullopt;
        // Both bounds are allowed. from_chars accepts a minus sign for int, so this is also where
        // negative sides are refused.
        if (sides[i] < SmallestWindowSide || sides[i] > LargestWindowSide) return std::nullopt;
    }
    return std::pair{sides[0], sides[1]};
}

// Uses the same reader as the code after the parse, so a text accepted here gives a size when it
// is read again there.
const CLI::Validator WindowSize(
    [](std::string& input) -> std::string {
        if (ReadWindowSize(input)) return {};
        return "expected WIDTHxHEIGHT, each from " + std::to_string(SmallestWindowSide) + " to " +
               std::to_string(LargestWindowSide) + ", not " + input;
    },
    "WxH");

}  // namespace

// Declares the options, parses, then copies over the values that were given. The variables bound
// to options must stay alive until app.parse has run, because CLI11 keeps references to them and
// fills them in there.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    LaunchOptions options;
    options.ContentDir = HEAPFIELD_CONTENT_DIR;
    double seconds = 0;
    std::string dataDir;
    // Starts out as the built-in folder so that --help shows it as the default and the copy after
    // the parse is right even when --content is not given.
    std::string contentDir = options.ContentDir.string();

    CLI::App app{"Heapfield: swamp heaps, raise animals, open the zones, reach the ship.", "heapfield"};
    auto* headless = app.add_flag("--headless", options.Headless, "Run on the simulated clock with no window");
    auto* window = app.add_flag("--window", options.Window, "Open a window");
    // The exclusion works in both directions, so giving the two flags together is a usage error in
    // either order.
    headless->excludes(window);
    auto* secondsOption = app.add_option("--seconds", seconds, "Quit after this many simulated seconds")
                              ->check(RunSeconds);
    app.add_option("--fps", options.Fps, "Frames per second of the headless clock")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--max-fps", options.MaxFps,
                   "A window's frame cap where the display's vsync does not pace the frames")
        ->check(CLI::Range(30, 240))
        ->capture_default_str();
    app.add_option("--seed", options.Seed, "The one random seed")->check(Seed)->capture_default_str();
    auto* dataDirOption = app.add_option("--data-dir", dataDir, "Folder for the save file");
    app.add_option("--content", contentDir, "Content folder")->check(CLI::ExistingDirectory)->capture_default_str();
    std::string inputScript;
    auto* inputScriptOption = app.add_option("--input-script", inputScript,
                                             "Feed the touches and keys of this JSON script to a headless run")
                                  ->check(CLI::ExistingFile);
    std::string record;
    auto* recordOption = app.add_option("--record", record,
                                        "Write the stick and the clicks of the run to this file, a JSON line a change");
    std::string replay;
    auto* replayOption = app.add_option("--replay", replay,
                                        "Play a file written by --record back instead of the touches")
                             ->check(NotAFolder)
                             ->excludes(inputScriptOption);
    // Stick input may come from one source only: autoplay, a replay and an input script each rule
    // out the other two, the last pair by the exclusion on --replay.
    auto* autoplayOption = app.add_flag("--autoplay", options.Autoplay, "Let the game play itself through the stick")
        ->excludes(replayOption)
        ->excludes(inputScriptOption);
    app.add_flag("--autoplay-ads", options.AutoplayAds,
                 "With --autoplay: watch the chests' rewarded videos instead of refusing them")
        ->needs(autoplayOption);
    app.add_option("--ad-fill", options.AdFill, "Share of the simulated ad loads that find an ad, 0 to 1")
        ->check(FiniteIn(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--ad-latency", options.AdLatency, "Seconds a simulated ad load takes")
        ->check(FiniteIn(0.0, 600.0))
        ->capture_default_str();
    int levels = 0;
    auto* levelsOption = app.add_option("--levels", levels, "Stop a headless run as the level after this many completed ones begins")
                             ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    std::string progressFile;
    auto* progressFileOption = app.add_option(
        "--progress-file", progressFile,
        "Keep a headless run's frames and saves in this file as it goes, for tools that kill the run from outside");
    int startLevel = 0;
    auto* startLevelOption =
        app.add_option("--level", startLevel,
                       "Start at level N of the chain with its start purse, on a scratch save: "
                       "the player's is left alone")
            ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    app.add_flag("--watch-content", options.WatchContent,
                 "Check the content again when a file of it changes, and rebuild the level from it; "
                 "on a scratch save");
    std::string screenshot;
    auto* screenshotOption = app.add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
    std::string windowSize;
    auto* windowSizeOption =
        app.add_option("--window-size", windowSize, "The window's size in window units, 540x960 unless given")
            ->check(WindowSize);
    // Needs --autoplay and rules out --window.
    std::string paceReport;
    auto* paceReportOption =
        app.add_option("--pace-report", paceReport,
                       "With --autoplay: write when each level reached its milestones to this JSON file and print them as a table")
            ->check(NotAFolder)
            ->needs(autoplayOption)
            ->excludes(window);
    app.add_flag("--summary", options.Summary, "Print one JSON line of what happened at exit");
    std::string soakReport;
    auto* soakReportOption =
        app.add_option("--soak-report", soakReport,
                       "Headless: count the live objects, callbacks, timers and memory at each level's start, write "
                       "them as a table to this file, and fail the run when one grows from a chain to the next")
            ->check(NotAFolder)
            ->excludes(window);
    app.add_flag("--version", options.Version, "Print the version and exit");
    std::string checkContent;
    // expected(0, 1) lets the option stand without a folder; the empty value is then replaced by
    // the content folder after the parse.
    auto* checkContentOption =
        app.add_option("--check-content", checkContent,
                       "Check a content folder (default: --content), print one line per fault and exit: 0 clean, 1 faulty")
            ->expected(0, 1);
    std::string analyticsReport;
    auto* analyticsReportOption =
        app.add_option("--analytics-report", analyticsReport,
                       "Summarise an analytics file (default: analytics.jsonl in the data folder) and exit")
            ->expected(0, 1)
            ->excludes(checkContentOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler must come first; otherwise --help
        // would be reported as an error with the usage exit code.
        out << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        err << "heapfield: " << error.what() << "\n\n" << app.help();
        return {std::nullopt, UsageExitCode};
    }
    // count() tells an option that was given from one left at its initial value: "--seconds 0"
    // sets Seconds to 0, while no --seconds leaves the field as LaunchOptions has it.
    if (secondsOption->count() > 0) options.Seconds = seconds;
    if (levelsOption->count() > 0) options.Levels = levels;
    if (progressFileOption->count() > 0) options.ProgressFile = progressFile;
    if (startLevelOption->count() > 0) options.StartLevel = startLevel;
    if (dataDirOption->count() > 0) options.DataDir = dataDir;
    if (screenshotOption->count() > 0) options.Screenshot = screenshot;
    if (windowSizeOption->count() > 0) {
        // Dereferenced without a test because the WindowSize validator has already let this very
        // text through.
        std::tie(options.WindowWidth, options.WindowHeight) = *ReadWindowSize(windowSize);
    }
    if (inputScriptOption->count() > 0) options.InputScript = inputScript;
    if (paceReportOption->count() > 0) options.PaceReport = paceReport;
    if (recordOption->count() > 0) options.Record = record;
    if (replayOption->count() > 0) options.Replay = replay;
    if (soakReportOption->count() > 0) options.SoakReport = soakReport;
    // Must come before the --check-content step, which falls back on options.ContentDir and would
    // otherwise miss a folder given with --content.
    options.ContentDir = contentDir;
    if (checkContentOption->count() > 0) {
        options.CheckContent = checkContent.empty() ? options.ContentDir : std::filesystem::path(checkContent);
    }
    // Given without a file, this stores an empty path, which differs from the option not being
    // given at all.
    if (analyticsReportOption->count() > 0) options.AnalyticsReport = std::filesystem::path(analyticsReport);
    return {options, 0};
}

// Runs the parser on a made-up "--help" so that the text comes from the option declarations
// themselves. The result and the error stream are dropped, as help goes to `out`.
std::string UsageText() {
    const char* const argv[] = {"heapfield", "--help"};
    std::ostringstream help;
    std::ostringstream ignored;
    ParseCommandLine(2, argv, help, ignored);
    return help.str();
}

bool HasDisplay(const EnvironmentLookup& env) {
    // This test comes first: an offscreen or dummy driver means no display even when DISPLAY is
    // set.
    if (auto driver = env("SDL_VIDEODRIVER"); driver && (*driver == "offscreen" || *driver == "dummy")) {
        return false;
    }
    // A variable that is set but empty counts as not set, so DISPLAY="" alone gives no display.
    auto nonEmpty = [&](const char* name) {
        auto value = env(name);
        return value && !value->empty();
    };
    return nonEmpty("DISPLAY") || nonEmpty("WAYLAND_DISPLAY");
}

// The flags decide before anything else. The environment and `buildHasWindow` count only when
// neither is given, so an explicit --window yields Window even for a build without one, and the
// caller has to deal with that.
DisplayMode ChooseDisplayMode(const LaunchOptions& options, const EnvironmentLookup& env, bool buildHasWindow) {
    if (options.Headless) return DisplayMode::Headless;
    if (options.Window) return DisplayMode::Window;
    return buildHasWindow && HasDisplay(env) ? DisplayMode::Window : DisplayMode::Headless;
}

EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        // Copied into a string because a later change to the environment may invalidate the
        // pointer getenv returned. An unset variable gives nullopt, an empty one an empty string.
        return std::string(value);
    };
}

}  // namespace Heapfield

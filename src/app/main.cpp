/*
 * Turns the command line into one outcome: the version, an analytics report, a content check, or a
 * game in a window or headless. Parsing comes first and can end the process with its own exit
 * code. The later modes run inside one try block, whose handlers turn exceptions into a message
 * and an exit code. The signal handler and the running game share one flag, handed to both run
 * functions as a callback.
 */
#include <csignal>
#include <exception>
#include <iostream>

#include "app/AnalyticsReport.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/RecordAndReplay.h"
#include "app/WindowRun.h"
#include "engine/core/AppInfo.h"
#include "engine/core/SpdLog.h"

namespace {

// A volatile sig_atomic_t is a type the standard lets a signal handler write while other code
// reads it.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

constexpr bool BuildHasWindow = true;

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = Heapfield::ParseCommandLine(argc, argv, std::cout, std::cerr);
    // Without options the parser has already settled the run, so its exit code is passed on
    // unchanged.
    if (!parsed.Options) return parsed.ExitCode;
    const Heapfield::LaunchOptions& options = *parsed.Options;
    const Engine::AppInfo app = Engine::BuildAppInfo();

    if (options.Version) {
        std::cout << "heapfield " << app.Version << '\n';
        return 0;
    }
    const auto mode = Heapfield::ChooseDisplayMode(options, Heapfield::ProcessEnvironment(), BuildHasWindow);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    auto log = Engine::CreateStderrLog();
    // The first matching handler wins, so std::exception has to stay last or it could take the
    // narrower errors.
    try {
        if (options.AnalyticsReport) {
            return Heapfield::PrintAnalyticsReport(Heapfield::AnalyticsReportFile(options), std::cout, std::cerr);
        }
        if (options.CheckContent) {
            // Checked against the very components a game session registers.
            Heapfield::GameSession session(options, app, *log);
            try {
                const Heapfield::CheckedContent checked = session.ReadContent(*options.CheckContent);
                for (const auto& line : checked.Warnings) std::cout << line << '\n';
            } catch (const Heapfield::ContentRefused& refused) {
                // Here the faults are the answer asked for and go to stdout; the outer handler
                // logs them as errors. Warnings alone still give exit code 0.
                for (const auto& line : refused.Lines()) std::cout << line << '\n';
                return 1;
            }
            return 0;
        }
        const auto stop = [] { return stopSignal != 0; };
        if (mode == Heapfield::DisplayMode::Window) return Heapfield::RunWindow(options, app, *log, std::cout, stop).ExitCode;
        return Heapfield::RunHeadless(options, app, *log, std::cout, stop).ExitCode;
    } catch (const Heapfield::InputFileError& error) {
        // As with a bad option: a file named on the command line is unusable.
        std::cerr << "heapfield: " << error.what() << '\n';
        return Heapfield::UsageExitCode;
    } catch (const Heapfield::StartLevelOutOfRange& error) {
        std::cerr << "heapfield: " << error.what() << "\n\n" << Heapfield::UsageText();
        return Heapfield::UsageExitCode;
    } catch (const Heapfield::ContentRefused& refused) {
        // Bad content is refused with its faults instead of crashing the game.
        for (const auto& line : refused.Lines()) log->Error(line);
        log->Error("heapfield refuses to start: the content has " + std::to_string(refused.Lines().size()) + " faults");
        return 1;
    } catch (const std::exception& error) {
        log->Error(std::string("heapfield stopped: ") + error.what());
        return 1;
    }
}

#include <csignal>
#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/AppInfo.h"
#include "engine/core/SpdLog.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

// This build has no window yet: --window is refused, and the game runs
// headless by default even where a display exists.
constexpr bool BuildHasWindow = false;

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = Heapfield::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.Options) return parsed.ExitCode;
    const Heapfield::LaunchOptions& options = *parsed.Options;
    const Engine::AppInfo app = Engine::BuildAppInfo();

    if (options.Version) {
        std::cout << "heapfield " << app.Version << '\n';
        return 0;
    }
    const auto mode = Heapfield::ChooseDisplayMode(options, Heapfield::ProcessEnvironment(), BuildHasWindow);
    if (mode == Heapfield::DisplayMode::Window && !BuildHasWindow) {
        std::cerr << "heapfield: this build has no window yet; run with --headless\n";
        return Heapfield::UsageExitCode;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    auto log = Engine::CreateStderrLog();
    try {
        return Heapfield::RunHeadless(options, app, *log, std::cout, [] { return stopSignal != 0; }).ExitCode;
    } catch (const std::exception& error) {
        log->Error(std::string("heapfield stopped: ") + error.what());
        return 1;
    }
}

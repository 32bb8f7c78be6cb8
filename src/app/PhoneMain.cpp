// The game as a phone runs it: no command line, one full-screen window on
// the platform's content (the app's packed assets on Android) and data
// folder (SDL_GetPrefPath), until the app ends. On Android this is
// libmain.so, whose SDL_main SDL's activity calls on its own thread; on a
// desktop it is heapfield_phone, which plays the content folder of the
// build the same way.
#include <exception>
#include <sstream>

#include "app/CheckedContent.h"
#include "app/WindowRun.h"
#include "engine/core/AppInfo.h"
#include "engine/core/SpdLog.h"

namespace {

Heapfield::LaunchOptions PhoneOptions() {
    Heapfield::LaunchOptions options;
    options.Window = true;
#if !defined(__ANDROID__)
    options.ContentDir = HEAPFIELD_CONTENT_DIR;
#endif
    return options;
}

int RunOnPhone() {
    const Engine::AppInfo app = Engine::BuildAppInfo();
    auto log = Engine::CreateSystemLog();
    try {
        std::ostringstream noSummary;
        return Heapfield::RunWindow(PhoneOptions(), app, *log, noSummary, [] { return false; }).ExitCode;
    } catch (const Heapfield::ContentRefused& refused) {
        for (const auto& line : refused.Lines()) log->Error(line);
        log->Error("heapfield refuses to start: the content has " + std::to_string(refused.Lines().size()) + " faults");
    } catch (const std::exception& error) {
        log->Error(std::string("heapfield stopped: ") + error.what());
    }
    return 1;
}

}  // namespace

#if defined(__ANDROID__)
extern "C" __attribute__((visibility("default"))) int SDL_main(int, char*[]) { return RunOnPhone(); }
#else
int main() { return RunOnPhone(); }
#endif

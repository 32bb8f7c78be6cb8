#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/LaunchOptions.h"

namespace Heapfield {

// Exit code for bad options and for asking for something this build lacks.
inline constexpr int UsageExitCode = 2;

struct ParsedCommandLine {
    std::optional<LaunchOptions> Options;  // empty: exit with ExitCode
    int ExitCode = 0;
};

// Parses the arguments. Help goes to `out` (exit 0); a bad option prints the
// error and the usage to `err` (exit 2).
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// What --help prints: for refusing an option whose range only the content
// tells (--level beyond the chain).
std::string UsageText();

// A --level beyond the chain the content folder holds: refused as a bad
// option is (UsageExitCode), once the content has been read.
class StartLevelOutOfRange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Where no display exists (no DISPLAY and no WAYLAND_DISPLAY, or an offscreen
// or dummy SDL video driver), the game runs headless unless --window is given.
bool HasDisplay(const EnvironmentLookup& env);
DisplayMode ChooseDisplayMode(const LaunchOptions& options, const EnvironmentLookup& env, bool buildHasWindow);

EnvironmentLookup ProcessEnvironment();

}  // namespace Heapfield

#pragma once

#include <string>

namespace Engine {

// Facts about the running build that the game may read (the save file records
// the version). Tests construct their own.
struct AppInfo {
    std::string Version;
};

// The build's own: the version is the one constant set in the top CMake file.
AppInfo BuildAppInfo();

}  // namespace Engine

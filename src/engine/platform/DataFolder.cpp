/*
 * Settles on the folder for the game's data, the override if one is given and otherwise SDL's
 * per-user path, and makes sure it exists as a folder before handing it back.
 */
#include "engine/platform/DataFolder.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine {
namespace {

std::filesystem::path PlatformPrefFolder() {
    // An empty organisation puts the folder straight under the user's data home.
    char* path = SDL_GetPrefPath("", "heapfield");
    if (path == nullptr) {
        throw std::runtime_error(std::string("cannot find the data folder: ") + SDL_GetError());
    }
    // SDL allocated the string, so it is copied into a path before SDL_free gives it back.
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace

std::filesystem::path PrepareDataFolder(const std::optional<std::filesystem::path>& override) {
    std::filesystem::path folder = override ? *override : PlatformPrefFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error("cannot create the data folder " + folder.string() + ": " +
                                 (error ? error.message() : std::string("not a directory")));
    }
    return folder;
}

}  // namespace Engine

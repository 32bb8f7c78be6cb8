#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// The folder where the game keeps its save file: the platform's per-user
// preference folder for "heapfield" ($XDG_DATA_HOME/heapfield/ on Linux), or
// `override` when given. The folder is created if missing; failing that
// throws std::runtime_error naming the folder.
std::filesystem::path PrepareDataFolder(const std::optional<std::filesystem::path>& override);

}  // namespace Engine

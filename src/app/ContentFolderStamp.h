#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Heapfield {

// A cheap digest of what the files under `folder` look like from outside:
// each one's path relative to it, size and modification time, in the order
// of their paths. Saving a file, adding, removing or renaming one changes
// it; no file is opened, so a look costs a walk of the folder and not a
// read of it. Links are followed. Nullopt when the folder cannot be walked
// (say, while an editor swaps a file for its new version).
std::optional<std::uint64_t> StampContentFolder(const std::filesystem::path& folder);

}  // namespace Heapfield

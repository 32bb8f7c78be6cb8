#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/ILog.h"

namespace Tidewren {

// How many damaged saves of one save file are kept aside at most.
inline constexpr std::size_t MaxKeptDamagedSaves = 10;

// Where a damaged save went: the kept file, or why it could not be kept.
struct KeptDamagedSave {
    std::filesystem::path Kept;
    // Empty when the file was kept; the save file then no longer exists.
    std::string Failure;
};

// Moves the damaged save file `save` aside as "<save>.damaged-<UTC second of
// `now`>", or "...-2", "...-3" when damaged saves met in the same second took
// those names: a kept file is never replaced. Then only the newest `keep`
// kept files of this save stay (by their names' time and number); older
// ones are removed, the oldest first, each with a log line. Files whose
// names do not follow that form are left alone.
KeptDamagedSave KeepDamagedSave(const std::filesystem::path& save, std::chrono::system_clock::time_point now,
                                std::size_t keep, Engine::ILog& log);

}  // namespace Tidewren

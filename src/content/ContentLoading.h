#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/async/Task.h"
#include "content/ContentProvider.h"
#include "content/ContentReader.h"

namespace Tidewren {

// The largest content file (catalog, level, template, picture) that is read;
// a larger one is a fault of its own, so that a stray file cannot make the
// check or the start take minutes and gigabytes.
inline constexpr std::uintmax_t MaxContentFileBytes = 16 * 1024 * 1024;

// The fault of the content file `reference`, which holds `size` bytes, more
// than MaxContentFileBytes.
ContentFault OversizedContentFault(const std::string& reference, std::uintmax_t size);

// Reads catalog.json, the level files it names and sounds.json (when there
// is one) straight from the content files (the start's check, tools). Files that are missing, unreadable or
// not JSON are faults like any other; every reference goes through the
// content's rules, so nothing outside it is read.
ContentReadResult ReadContentFiles(const Engine::IContentFiles& files);
// The same from a content folder.
ContentReadResult ReadContentFolder(const std::filesystem::path& contentRoot);

// The same, refusing content with faults: throws ContentError.
ContentProvider LoadContentFolder(const std::filesystem::path& contentRoot);

// Reads the catalog through the game's asset loader, which must know
// Engine::JsonAsset (Engine::RegisterStandardDecoders). The loads are
// released once read. Content with faults, or a catalog that does not load,
// ends the task with ContentError.
Engine::Task<ContentProvider> LoadContentProviderAsync(Engine::IAssetLoader& loader);

}  // namespace Tidewren

#pragma once

#include <filesystem>

#include "engine/assets/IAssetLoader.h"
#include "engine/async/Task.h"
#include "content/ContentProvider.h"
#include "content/ContentReader.h"

namespace Tidewren {

// Reads catalog.json and the level files it names straight from a content
// folder (tools and the checker). Files that are missing, unreadable or not
// JSON are faults like any other; every path goes through the content
// folder's rules, so nothing outside it is read.
ContentReadResult ReadContentFolder(const std::filesystem::path& contentRoot);

// The same, refusing content with faults: throws ContentError.
ContentProvider LoadContentFolder(const std::filesystem::path& contentRoot);

// Reads the catalog through the game's asset loader, which must know
// Engine::JsonAsset (Engine::RegisterStandardDecoders). The loads are
// released once read. Content with faults, or a catalog that does not load,
// ends the task with ContentError.
Engine::Task<ContentProvider> LoadContentProviderAsync(Engine::IAssetLoader& loader);

}  // namespace Tidewren

/*
 * Gets the catalog and its level files as parsed JSON, either straight from the content files or
 * through the asset loader in a coroutine, and hands them to ReadContentProvider. Both ways build
 * the same map from level reference to document, in which an entry without a document means the
 * file's fault is already recorded. Faults of loading go in front of those of reading. The direct
 * readers return the faults with the content, while LoadContentFolder and the coroutine throw if
 * there are any.
 */
#include "content/ContentLoading.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetAwaiter.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/core/JsonText.h"
#include "engine/platform/AtomicFile.h"

namespace Tidewren {
namespace {

using Json = nlohmann::ordered_json;

// The parsed file, or nothing with the fault recorded. A missing file is
// left to the caller, which knows where it was named.
enum class FileState { Read, Missing, Faulty };

// The document is assigned only when the result is Read. Faulty means that exactly one fault was
// added, and Missing that none was.
FileState ReadJsonFile(const Engine::IContentFiles& files, const std::string& reference, Json& document,
                       std::vector<ContentFault>& faults) {
    std::optional<std::string> text;
    try {
        text = files.Read(reference, MaxContentFileBytes);
    } catch (const Engine::AssetReferenceError& error) {
        // Handlers are tried in order, so the two errors with details to pass on stand before the
        // general one, which gives a fixed text.
        faults.push_back({reference, "(top level)", error.what()});
        return FileState::Faulty;
    } catch (const Engine::FileTooLargeError& error) {
        faults.push_back(OversizedContentFault(reference, error.Size()));
        return FileState::Faulty;
    } catch (const std::runtime_error&) {
        faults.push_back({reference, "(top level)", "cannot read the file"});
        return FileState::Faulty;
    }
    if (!text) return FileState::Missing;
    try {
        document = Engine::ParseJsonText<Json>(*text);
    } catch (const Json::parse_error& parseError) {
        faults.push_back({reference, "(top level)", std::string("invalid JSON: ") + parseError.what()});
        return FileState::Faulty;
    } catch (const Engine::JsonNumberRangeError& rangeError) {
        // A number out of range knows its field, so the fault can point there; without a field it
        // falls back to the whole file.
        faults.push_back({reference, rangeError.Field().empty() ? "(top level)" : rangeError.Field(), rangeError.what()});
        return FileState::Faulty;
    }
    return FileState::Read;
}

// A loader's reason, without the reference it may start with.
std::string LoadError(const Engine::AssetHandle& handle, const std::string& reference) {
    // Called after the load was awaited, so a handle that is still not done has no error to show.
    if (!handle.IsDone()) return "the load was released";
    const std::string& error = handle.Error();
    const std::string prefix = reference + ": ";
    // The caller names the file itself, so "a.json: not found" for a.json is cut to "not found" to
    // avoid naming it twice.
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

void ThrowOnFaults(const std::vector<ContentFault>& faults) {
    if (!faults.empty()) throw ContentError(FaultLines(faults));
}

}  // namespace

ContentFault OversizedContentFault(const std::string& reference, std::uintmax_t size) {
    return ContentFault{reference, "(top level)",
                        "the file holds " + std::to_string(size) + " bytes, more than the " +
                            std::to_string(MaxContentFileBytes) + " a content file may"};
}

ContentReadResult ReadContentFolder(const std::filesystem::path& contentRoot) {
    return ReadContentFiles(*Engine::OpenContentFolder(contentRoot));
}

ContentReadResult ReadContentFiles(const Engine::IContentFiles& files) {
    ContentReadResult result;
    Json catalog;
    switch (ReadJsonFile(files, CatalogReference, catalog, result.Faults)) {
        case FileState::Read: break;
        case FileState::Missing:
            result.Faults.push_back({CatalogReference, "(top level)", "no catalog in " + files.Where()});
            return result;
        case FileState::Faulty: return result;
    }
    std::vector<ContentFault> fileFaults;
    std::map<std::string, std::optional<Json>> levels;
    for (const auto& reference : ListLevelReferences(catalog)) {
        // A level may stand at several places of the chain; one parsed document serves them all.
        if (levels.contains(reference)) continue;
        try {
            Engine::CheckAssetReference(reference);
        } catch (const Engine::AssetReferenceError&) {
            continue;  // the catalog's reader names the entry
        }
        Json document;
        switch (ReadJsonFile(files, reference, document, fileFaults)) {
            case FileState::Read: levels.emplace(reference, std::move(document)); break;
            // With no entry in the map, ReadContentProvider reports the missing file at each place
            // of the chain that names it.
            case FileState::Missing: break;
            // The empty entry keeps ReadContentProvider from adding a "no file" fault to the one
            // already recorded.
            case FileState::Faulty: levels.emplace(reference, std::nullopt); break;
        }
    }
    ContentReadResult read = ReadContentProvider(catalog, levels);
    read.Faults.insert(read.Faults.begin(), fileFaults.begin(), fileFaults.end());
    Json sounds;
    // Missing is not a fault here: sounds.json is optional, and Sounds then stays as it was built.
    if (ReadJsonFile(files, SoundsReference, sounds, read.Faults) == FileState::Read) {
        read.Content.Sounds = ReadSoundsContent(sounds, read.Faults);
    }
    return read;
}

ContentProvider LoadContentFolder(const std::filesystem::path& contentRoot) {
    ContentReadResult read = ReadContentFolder(contentRoot);
    ThrowOnFaults(read.Faults);
    // Content is a member of a local, which a plain return would copy, hence the move.
    return std::move(read.Content);
}

Engine::Task<ContentProvider> LoadContentProviderAsync(Engine::IAssetLoader& loader) {
    Engine::AssetHandle catalogHandle = loader.Load<Engine::JsonAsset>(CatalogReference);
    co_await catalogHandle;
    const auto catalog = catalogHandle.Get<Engine::JsonAsset>();
    if (!catalog) {
        throw ContentError({std::string(CatalogReference) + ": (top level): " + LoadError(catalogHandle, CatalogReference)});
    }

    std::vector<ContentFault> loadFaults;
    std::vector<std::pair<std::string, Engine::AssetHandle>> loads;
    const std::vector<std::string> references = ListLevelReferences(catalog->Document);
    for (std::size_t i = 0; i < references.size(); ++i) {
        const std::string& reference = references[i];
        try {
            Engine::CheckAssetReference(reference);
        } catch (const Engine::AssetReferenceError&) {
            continue;  // the catalog's reader names the entry
        }
        // Every load is started before the first is awaited, so they can run side by side. The
        // list keeps the chain's order, and with it the order of the faults.
        loads.emplace_back(reference, loader.Load<Engine::JsonAsset>(reference));
    }
    std::map<std::string, std::optional<Json>> levels;
    for (auto& [reference, handle] : loads) {
        co_await handle;
        if (const auto level = handle.Get<Engine::JsonAsset>()) {
            // The document is copied into the map, so the handle can be released below. For a
            // repeated level, emplace keeps the first entry.
            levels.emplace(reference, level->Document);
        } else if (!levels.contains(reference)) {
            loadFaults.push_back({reference, "(top level)", LoadError(handle, reference)});
            levels.emplace(reference, std::nullopt);
        }
        handle.Release();
    }
    catalogHandle.Release();
    ContentReadResult read = ReadContentProvider(catalog->Document, levels);
    read.Faults.insert(read.Faults.begin(), loadFaults.begin(), loadFaults.end());
    ThrowOnFaults(read.Faults);
    co_return std::move(read.Content);
}

}  // namespace Tidewren

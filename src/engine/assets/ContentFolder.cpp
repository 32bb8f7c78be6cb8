/*
 * Serves content from a folder on disk. Check and Read both go through Resolve, so a reference is
 * refused by the same rules whether it is only asked about or read. List walks the folder itself
 * and returns references in the form Read accepts. The methods are const, and the one thing they
 * change is the folder's real path, filled in on first use.
 */
#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "engine/assets/AssetReference.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/internal/ResolvedContentRoot.h"
#include "engine/assets/internal/SdlFileRead.h"

namespace Engine {
namespace {

class ContentFolder final : public IContentFiles {
public:
    explicit ContentFolder(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // Resolving throws for a refused reference, so the path itself can be dropped. A file that
    // does not exist still passes.
    void Check(const std::string& reference) const override { Resolve(reference); }

    std::optional<std::string> Read(const std::string& reference, std::uintmax_t maxBytes) const override {
        const std::filesystem::path path = Resolve(reference);
        // A folder or a device is no file, as in an app's assets.
        std::error_code error;
        // A missing file gives nullopt as well, whereas a file that is there but cannot be opened
        // throws below.
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        auto bytes = ReadThroughSdl(path.string(), maxBytes);
        if (!bytes) throw std::runtime_error("cannot open " + path.string());
        return bytes;
    }

    std::optional<std::vector<std::string>> List() const override {
        namespace fs = std::filesystem;
        std::error_code error;
        std::vector<std::string> files;
        fs::recursive_directory_iterator walk(_folder, fs::directory_options::follow_directory_symlink, error);
        if (error) return std::nullopt;
        // Entries are looked at through status, which follows links, so a linked file is listed
        // like any other.
        for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
            if (error) return std::nullopt;
            const fs::file_status status = walk->status(error);
            if (error) return std::nullopt;
            if (fs::is_regular_file(status)) {
                // Made relative to the folder with forward slashes on every platform:
                // "content/templates/heap.json" under "content" becomes "templates/heap.json".
                files.push_back(walk->path().lexically_relative(_folder).generic_string());
            } else if (!fs::is_directory(status)) {
                // One odd entry fails the whole listing, so a caller never takes a partial list
                // for a complete one.
                return std::nullopt;
            }
        }
        // A failed increment turns the iterator into the end iterator, which leaves the loop
        // before the check inside it can run. Without this test a broken walk would look like a
        // finished one.
        if (error) return std::nullopt;
        // The walk's order is unspecified, so sorting is what makes the result repeatable.
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string Where() const override { return _folder.string(); }
    // Joins without checking, so a message can also name the place of a refused reference.
    std::string WhereIs(const std::string& reference) const override { return (_folder / reference).string(); }

private:
    std::filesystem::path Resolve(const std::string& reference) const {
        // The folder is resolved once, on first use: a reader of every file
        // (the content's digest) would otherwise resolve it for each.
        std::call_once(_rootResolved, [this] { _realRoot = RealContentRoot(_folder); });
        return ResolveAssetPath(_folder, _realRoot, reference);
    }

    std::filesystem::path _folder;
    // Makes concurrent first calls wait for one resolution. Its result is kept for the object's
    // life, nullopt included, in which case ResolveAssetPath refuses every reference.
    mutable std::once_flag _rootResolved;
    mutable std::optional<std::filesystem::path> _realRoot;
};

}  // namespace

std::unique_ptr<IContentFiles> OpenContentFolder(std::filesystem::path folder) {
    return std::make_unique<ContentFolder>(std::move(folder));
}

}  // namespace Engine

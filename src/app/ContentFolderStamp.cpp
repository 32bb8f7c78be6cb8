/*
 * Reduces a folder to one number that tells whether its files look different from before. It walks
 * the folder, notes path, size and modification time of each regular file, sorts the notes and
 * feeds them to a ByteDigest. File system errors are taken as error codes, and apart from an entry
 * whose type cannot be told, they give nullopt instead of a stamp of part of the files.
 */
#include "app/ContentFolderStamp.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "app/ContentFolderHash.h"

namespace Heapfield {

namespace {

struct FileLook {
    std::string Path;
    std::uintmax_t Size;
    std::int64_t ModifiedTicks;
};

}  // namespace

std::optional<std::uint64_t> StampContentFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<FileLook> files;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::follow_directory_symlink, error);
    if (error)
        return std::nullopt;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error)
            return std::nullopt;
        // Folders are skipped as entries though the walk goes into them, so adding an empty one
        // leaves the stamp as it was.
        if (!walk->is_regular_file(error) || error)
            continue;
        const std::uintmax_t size = walk->file_size(error);
        if (error)
            return std::nullopt;
        const fs::file_time_type modified = walk->last_write_time(error);
        if (error)
            return std::nullopt;
        files.push_back({.Path = walk->path().lexically_relative(folder).generic_string(),
                         .Size = size,
                         .ModifiedTicks = static_cast<std::int64_t>(modified.time_since_epoch().count())});
    }
    // A failed increment turns the iterator into the end iterator, which leaves the loop before
    // the check inside it; the error is caught here.
    if (error)
        return std::nullopt;
    // A directory walk has no specified order, so without sorting the same files could give
    // different stamps.
    std::sort(files.begin(), files.end(),
              [](const FileLook& a, const FileLook& b) { return a.Path < b.Path; });
    ByteDigest digest;
    for (const FileLook& file : files) {
        digest.AddNumber(file.Path.size());
        digest.Add(file.Path);
        digest.AddNumber(file.Size);
        digest.AddNumber(static_cast<std::uint64_t>(file.ModifiedTicks));
    }
    return digest.Value();
}

}  // namespace Heapfield

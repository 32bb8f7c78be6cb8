#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Replaces `file` with `bytes` so that the file always holds either its old
// content or the whole new one, whatever happens meanwhile (a crash, a power
// cut, a full disk): a temporary file beside it is written, flushed and
// synced, renamed over it, and the folder synced. Every step is checked;
// the reason of the first failure is returned, and the old file stays.
// Safe from any thread; callers serialise writes to one file.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The same write for a caller that replaces one file again and again (a
// save store): the names it needs are worked out once and their storage is
// reused, so that a write allocates nothing once the first has been made
// (a failure's reason still does). One writer serves one thread at a time.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path file);
    const std::filesystem::path& File() const { return _file; }
    std::optional<std::string> Write(std::string_view bytes);

private:
    std::filesystem::path _file;
    // The folder the rename is synced in.
    std::string _folder;
    // "<folder>/<name>.tmp-", to which each write adds "<pid>-<n>".
    std::string _temporaryPrefix;
    std::string _temporary;
};

// Removes the temporaries that WriteFileAtomically left beside `file` and
// that no running process is writing: those of a process that has ended
// (killed mid-write), and those named after this process that none of its
// writes has open (an earlier process that had the same id). Nothing else
// is touched: not `file`, not another file's temporaries, not a name of any
// other form. Returns the files removed; one that cannot be removed stays.
// Call it before this process writes `file`, as a store does when it loads.
std::vector<std::filesystem::path> RemoveAbandonedTemporaries(const std::filesystem::path& file);

// The whole content of `file`; nullopt when it does not exist. Throws
// std::runtime_error naming the file when it exists but cannot be read, and
// when it is a folder ("<file> is a folder, not a file"), a pipe or a device.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// A file larger than its reader takes: "<file> holds N bytes, more than the
// M it may".
class FileTooLargeError : public std::runtime_error {
public:
    FileTooLargeError(const std::filesystem::path& file, std::uintmax_t size, std::uintmax_t limit);
    std::uintmax_t Size() const { return _size; }

private:
    std::uintmax_t _size;
};

// As above, but a file of more than `maxBytes` bytes throws
// FileTooLargeError, having read none of it (or, should it grow meanwhile,
// no more than maxBytes and a little).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

}  // namespace Engine

#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Engine {
namespace {

std::string Reason(const char* what, std::string_view path) {
    return std::string(what) + " " + std::string(path) + ": " + std::strerror(errno);
}


// Closes a descriptor on every path out.
struct Descriptor {
    int Fd = -1;
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

// "<file>.tmp-<pid>-<n>": the process that writes it, and its n-th write.
std::string TemporaryPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp-";
}

std::atomic<unsigned> temporaryCounter{0};

// The temporaries this process is writing now, so that a look for abandoned
// ones never takes one of its own that a write still has open. Their names
// are kept in slots reused from write to write.
class OpenTemporaries {
public:
    static OpenTemporaries& Instance() {
        static OpenTemporaries instance;
        return instance;
    }
    void Add(std::string_view name) {
        const std::lock_guard lock(_mutex);
        for (Slot& slot : _slots) {
            if (!slot.Used) {
                slot.Name.assign(name);
                slot.Used = true;
                return;
            }
        }
        // With room for the longer names of later writes.
        Slot& slot = _slots.emplace_back();
        slot.Name.reserve(name.size() + std::numeric_limits<unsigned>::digits10 + 1);
        slot.Name.assign(name);
        slot.Used = true;
    }
    void Remove(std::string_view name) {
        const std::lock_guard lock(_mutex);
        for (Slot& slot : _slots) {
            if (slot.Used && slot.Name == name) {
                slot.Used = false;
                return;
            }
        }
    }
    bool Contains(std::string_view name) const {
        const std::lock_guard lock(_mutex);
        for (const Slot& slot : _slots) {
            if (slot.Used && slot.Name == name) return true;
        }
        return false;
    }

private:
    struct Slot {
        std::string Name;
        bool Used = false;
    };
    mutable std::mutex _mutex;
    std::vector<Slot> _slots;
};

// Registered (by file name) from before the file is created until it is
// renamed or removed.
struct OpenTemporary {
    explicit OpenTemporary(std::string_view path) : Name(path.substr(path.rfind('/') + 1)) {
        OpenTemporaries::Instance().Add(Name);
    }
    ~OpenTemporary() { OpenTemporaries::Instance().Remove(Name); }
    OpenTemporary(const OpenTemporary&) = delete;
    OpenTemporary& operator=(const OpenTemporary&) = delete;
    std::string_view Name;
};

// Appends the decimal digits of `value`.
template <class T>
void AppendNumber(std::string& out, T value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// The writing process's id in a temporary's name after its prefix
// ("<pid>-<n>"), or 0 when the rest is not of that form.
pid_t WriterOf(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size())
        return 0;
    pid_t pid = 0;
    const auto [pidEnd, pidError] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (pidError != std::errc() || pidEnd != rest.data() + dash || pid <= 0)
        return 0;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), number);
    if (error != std::errc() || end != rest.data() + rest.size())
        return 0;
    return pid;
}

// A path that exists but holds no data to read: a folder (what a reader
// would otherwise take for an empty file) or a pipe or device (which could
// block it forever).
void RefuseNonRegular(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || std::filesystem::is_regular_file(status)) return;  // an error is the open's to report
    if (std::filesystem::is_directory(status)) throw std::runtime_error(file.string() + " is a folder, not a file");
    throw std::runtime_error(file.string() + " is not a regular file");
}

// A process we may not signal still runs.
bool IsRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    return AtomicFileWriter(file).Write(bytes);
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path file)
    : _file(std::move(file)),
      _folder(_file.parent_path().empty() ? std::string(".") : _file.parent_path().string()),
      _temporaryPrefix((_file.parent_path() / TemporaryPrefix(_file)).string()) {
    // Room for any "<pid>-<n>" after the prefix, so that no later name outgrows it.
    _temporary.reserve(_temporaryPrefix.size() + 2 * std::numeric_limits<unsigned long long>::digits10 + 4);
}

std::optional<std::string> AtomicFileWriter::Write(std::string_view bytes) {
    _temporary.assign(_temporaryPrefix);
    AppendNumber(_temporary, ::getpid());
    _temporary += '-';
    AppendNumber(_temporary, temporaryCounter++);
    const std::filesystem::path& file = _file;
    const char* temporary = _temporary.c_str();
    const OpenTemporary registered(_temporary);
    Descriptor out;
    out.Fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.Fd < 0) return Reason("cannot create", _temporary);

    std::optional<std::string> failure;
    std::size_t written = 0;
    while (!failure && written < bytes.size()) {
        const ssize_t n = ::write(out.Fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = Reason("cannot write", _temporary);
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    if (!failure && ::fsync(out.Fd) != 0) failure = Reason("cannot sync", _temporary);
    const int fd = out.Fd;
    out.Fd = -1;
    if (::close(fd) != 0 && !failure) failure = Reason("cannot close", _temporary);
    if (!failure && ::rename(temporary, file.c_str()) != 0) failure = Reason("cannot replace", file.native());
    if (failure) {
        ::unlink(temporary);
        return failure;
    }

    // The rename is only durable once the folder itself is synced.
    Descriptor folder;
    folder.Fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.Fd < 0) return Reason("cannot open folder", _folder);
    if (::fsync(folder.Fd) != 0) return Reason("cannot sync folder", _folder);
    return std::nullopt;
}

FileTooLargeError::FileTooLargeError(const std::filesystem::path& file, std::uintmax_t size, std::uintmax_t limit)
    : std::runtime_error(file.string() + " holds " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(limit) + " it may"),
      _size(size) {}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    RefuseNonRegular(file);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > maxBytes) throw FileTooLargeError(file, size, maxBytes);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) throw FileTooLargeError(file, text.size(), maxBytes);
    }
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    RefuseNonRegular(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

std::vector<std::filesystem::path> RemoveAbandonedTemporaries(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> removed;
    const std::string prefix = TemporaryPrefix(file);
    const pid_t self = ::getpid();
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const pid_t writer = WriterOf(std::string_view(name).substr(prefix.size()));
        if (writer == 0)
            continue;
        const bool abandoned =
            writer == self ? !OpenTemporaries::Instance().Contains(name) : !IsRunning(writer);
        if (abandoned && std::filesystem::remove(entry.path(), error))
            removed.push_back(entry.path());
    }
    return removed;
}

}  // namespace Engine

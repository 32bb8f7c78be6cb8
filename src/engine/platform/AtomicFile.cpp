#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Engine {
namespace {

std::string Reason(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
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

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    return file.parent_path() /
           (TemporaryPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// The temporaries this process is writing now, so that a look for abandoned
// ones never takes one of its own that a write still has open.
class OpenTemporaries {
public:
    static OpenTemporaries& Instance() {
        static OpenTemporaries instance;
        return instance;
    }
    void Add(const std::filesystem::path& path) {
        const std::lock_guard lock(_mutex);
        _paths.insert(path.filename().string());
    }
    void Remove(const std::filesystem::path& path) {
        const std::lock_guard lock(_mutex);
        _paths.erase(path.filename().string());
    }
    bool Contains(const std::string& name) const {
        const std::lock_guard lock(_mutex);
        return _paths.contains(name);
    }

private:
    mutable std::mutex _mutex;
    std::set<std::string> _paths;
};

// Registered from before the file is created until it is renamed or removed.
struct OpenTemporary {
    explicit OpenTemporary(std::filesystem::path path) : Path(std::move(path)) {
        OpenTemporaries::Instance().Add(Path);
    }
    ~OpenTemporary() { OpenTemporaries::Instance().Remove(Path); }
    OpenTemporary(const OpenTemporary&) = delete;
    OpenTemporary& operator=(const OpenTemporary&) = delete;
    std::filesystem::path Path;
};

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
    const OpenTemporary registered(TemporaryBeside(file));
    const std::filesystem::path& temporary = registered.Path;
    Descriptor out;
    out.Fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.Fd < 0) return Reason("cannot create", temporary);

    std::optional<std::string> failure;
    std::size_t written = 0;
    while (!failure && written < bytes.size()) {
        const ssize_t n = ::write(out.Fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = Reason("cannot write", temporary);
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    if (!failure && ::fsync(out.Fd) != 0) failure = Reason("cannot sync", temporary);
    const int fd = out.Fd;
    out.Fd = -1;
    if (::close(fd) != 0 && !failure) failure = Reason("cannot close", temporary);
    if (!failure && ::rename(temporary.c_str(), file.c_str()) != 0) failure = Reason("cannot replace", file);
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }

    // The rename is only durable once the folder itself is synced.
    Descriptor folder;
    const std::filesystem::path parent = file.parent_path().empty() ? "." : file.parent_path();
    folder.Fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.Fd < 0) return Reason("cannot open folder", parent);
    if (::fsync(folder.Fd) != 0) return Reason("cannot sync folder", parent);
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

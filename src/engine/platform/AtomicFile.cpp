#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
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

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    return file.parent_path() /
           (file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path temporary = TemporaryBeside(file);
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

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace Engine

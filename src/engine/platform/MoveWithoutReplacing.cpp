#include "engine/platform/MoveWithoutReplacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {
namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// For file systems whose rename knows no "no replace": a second name that
// cannot be taken when it exists, then the first name goes.
std::error_code LinkThenUnlink(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0)
        return LastError();
    if (::unlink(from.c_str()) != 0)
        return LastError();
    return {};
}

}  // namespace

std::error_code MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
#endif
    return LinkThenUnlink(from, to);
}

}  // namespace Engine

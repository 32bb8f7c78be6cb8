#include "engine/platform/ProcessMemory.h"

#if defined(__linux__)
#include <unistd.h>

#include <fstream>
#endif

namespace Engine {

std::optional<std::uint64_t> ResidentBytes() {
#if defined(__linux__)
    // statm: the program's size, then its resident pages, then more.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident)) return std::nullopt;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return std::nullopt;
    return resident * static_cast<std::uint64_t>(pageSize);
#else
    return std::nullopt;
#endif
}

}  // namespace Engine

/*
 * Reads a whole file in 64 KiB pieces, holding it to the limit twice: by the size SDL reports
 * before reading, and by the bytes actually gathered.
 */
#include "engine/assets/internal/SdlFileRead.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "engine/platform/AtomicFile.h"

namespace Engine {

std::optional<std::string> ReadThroughSdl(const std::string& location, std::uintmax_t maxBytes) {
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> file(SDL_RWFromFile(location.c_str(), "rb"), SDL_RWclose);
    if (!file) return std::nullopt;
    const Sint64 size = SDL_RWsize(file.get());
    if (size > 0 && static_cast<std::uintmax_t>(size) > maxBytes) {
        throw FileTooLargeError(location, static_cast<std::uintmax_t>(size), maxBytes);
    }
    // A size SDL cannot tell (-1) is read to the end all the same.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t got = SDL_RWread(file.get(), buffer, 1, sizeof buffer);
        if (got == 0) break;
        bytes.append(buffer, got);
        // Catches a file whose size was unknown or turned out larger than reported.
        if (bytes.size() > maxBytes) throw FileTooLargeError(location, bytes.size(), maxBytes);
    }
    // SDL_RWread returns 0 both at the end and on an error; falling short of the reported size
    // tells them apart.
    if (size > 0 && bytes.size() < static_cast<std::uintmax_t>(size)) {
        throw std::runtime_error("cannot read " + location + ": " + SDL_GetError());
    }
    return bytes;
}

}  // namespace Engine

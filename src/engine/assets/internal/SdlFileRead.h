#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

// The bytes of the file SDL opens as `location`; nullopt when SDL cannot
// open it. Throws FileTooLargeError above `maxBytes` and std::runtime_error
// naming the file when a read fails short of its size.
std::optional<std::string> ReadThroughSdl(const std::string& location, std::uintmax_t maxBytes);

}  // namespace Engine

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Replaces `file` with `bytes` so that the file always holds either its old
// content or the whole new one, whatever happens meanwhile (a crash, a power
// cut, a full disk): a temporary file beside it is written, flushed and
// synced, renamed over it, and the folder synced. Every step is checked;
// the reason of the first failure is returned, and the old file stays.
// Safe from any thread; callers serialise writes to one file.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole content of `file`; nullopt when it does not exist. Throws
// std::runtime_error naming the file when it exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace Engine

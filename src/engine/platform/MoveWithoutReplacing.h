#pragma once

#include <filesystem>
#include <system_error>

namespace Engine {

// Moves `from` to `to` within one file system, never replacing a file that
// is already at `to`: then nothing moves and the error is
// std::errc::file_exists. Any other failure leaves `from` where it was, except
// that a file system without an atomic no-replace rename may leave a second
// name behind when removing the first fails (that error is returned).
std::error_code MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace Engine

#pragma once

#include <string>

namespace Tidewren {

// The text of a save file as UTF-8. A byte-order mark selects the encoding
// (UTF-8, UTF-16 or UTF-32, either byte order) and is dropped; without one
// the text is taken as UTF-8. Throws std::runtime_error for text that its
// encoding cannot hold (a cut-off code unit, an unpaired surrogate).
std::string DecodeSaveText(const std::string& bytes);

}  // namespace Tidewren

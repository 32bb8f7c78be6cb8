#pragma once

#include <string_view>

namespace Tidewren {

// Every parameter of a screen view is the path of a child of the view's
// object; a value that is not one is refused in these words.
inline constexpr std::string_view NotAChildPath = "expected a child path";

}  // namespace Tidewren

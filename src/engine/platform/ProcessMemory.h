#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

// The bytes of this process resident in memory now (its RSS), or none where
// the platform does not tell. Cheap enough to ask once a second.
std::optional<std::uint64_t> ResidentBytes();

}  // namespace Engine

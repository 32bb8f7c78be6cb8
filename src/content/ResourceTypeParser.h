#pragma once

#include <cstdint>

#include "content/ResourceType.h"

namespace Tidewren {

// The groups of resources, by number.
struct ResourceTypeParser {
    // Cow to Coala.
    static constexpr bool IsAnimalResource(ResourceType resourceType) {
        const auto value = static_cast<std::int32_t>(resourceType);
        return value >= 10 && value <= 18;
    }
    // Apple to Pumpkin.
    static constexpr bool IsFoodResource(ResourceType resourceType) {
        const auto value = static_cast<std::int32_t>(resourceType);
        return value >= 20 && value <= 23;
    }
    // What the pieces of a burst heap or plant are: blocks and food.
    static constexpr bool IsSwampableResource(ResourceType resourceType) {
        return resourceType == ResourceType::Block || IsFoodResource(resourceType);
    }
};

}  // namespace Tidewren

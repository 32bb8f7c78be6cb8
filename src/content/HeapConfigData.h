#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/ResourceType.h"

namespace Tidewren {

// One heap of a zone, placed relative to the zone.
struct HeapConfigData {
    std::uint64_t InstanceID = 0;
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Seconds from the burst until the heap stands again.
    float RespawnTime = 10.0f;
    // The animal sitting on top, given after the blocks; None gives blocks only.
    ResourceType AnimalType = ResourceType::None;
};

}  // namespace Tidewren

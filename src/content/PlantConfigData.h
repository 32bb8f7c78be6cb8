#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/ResourceType.h"

namespace Tidewren {

// One plant of a zone, placed relative to the zone.
struct PlantConfigData {
    std::uint64_t InstanceID = 0;
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The food it bears, one piece per fruit.
    ResourceType FoodType = ResourceType::None;
    // Seconds from the burst until the fruit has grown back.
    float RespawnTimer = 10.0f;
};

}  // namespace Tidewren

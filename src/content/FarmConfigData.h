#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/ResourceType.h"

namespace Tidewren {

// One farm of a zone. Its InstanceID keys its saved state; a farm's starting
// state comes from the save alone, so Built and BuiltWithAnimals are notes of
// the author that the game does not read.
struct FarmConfigData {
    std::uint64_t InstanceID = 0;
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    ResourceType AnimalType = ResourceType::None;
    ResourceType FoodType = ResourceType::None;
    std::int32_t MaxCrystalsAmount = 30;
    // Blocks that turn the foundation into a farm.
    std::int32_t BlocksCost = 10;
    bool Built = false;
    bool BuiltWithAnimals = false;
};

}  // namespace Tidewren

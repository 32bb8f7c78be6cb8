#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Tidewren {

// One trader of a zone, placed relative to the zone.
struct TraderConfigData {
    std::uint64_t InstanceID = 0;
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Tidewren

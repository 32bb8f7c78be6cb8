#pragma once

#include <glm/vec3.hpp>

#include "content/ResourceType.h"

namespace Tidewren {

// Something the player hands resources to (a zone, a farm, a trader).
class IResourceReceiver {
public:
    virtual ~IResourceReceiver() = default;
    virtual void ReceiveResource(ResourceType resourceType, int amount) = 0;
    // World position the handed tokens fly to.
    virtual glm::vec3 GetReceiverPosition() const = 0;
};

}  // namespace Tidewren

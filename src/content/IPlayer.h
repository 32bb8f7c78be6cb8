#pragma once

#include <glm/vec3.hpp>

#include "content/ResourceRequestInfo.h"

namespace Tidewren {

// The player's view. A trigger contact counts as the player when the other
// collider's object carries a component implementing this.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual void RequestResource(const ResourceRequestInfo& requestInfo) = 0;
    virtual glm::vec3 GetPlayerPosition() const = 0;
};

}  // namespace Tidewren

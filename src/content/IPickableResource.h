#pragma once

#include "content/ResourceType.h"

namespace Tidewren {

// Something lying in the world that the player picks up by walking over it
// (a crystal).
class IPickableResource {
public:
    virtual ~IPickableResource() = default;
    virtual Tidewren::ResourceType ResourceType() const = 0;
    virtual void OnPickedUp() = 0;
    // Once picked up it is never credited again, however many contacts
    // still report it.
    virtual bool WasPickedUp() const = 0;
};

}  // namespace Tidewren

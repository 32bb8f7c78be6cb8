#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "content/IResourceReceiver.h"
#include "content/ResourceType.h"

namespace Tidewren {

// A receiver asking the player for resources. The receiver is only borrowed
// for the call that carries the request; nobody keeps the pointer.
struct ResourceRequestInfo {
    // What a receiver asks for when it takes any amount: everything but a
    // locked zone and a farm foundation, which ask for what they still miss.
    static constexpr std::int32_t UnlimitedAmount = std::numeric_limits<std::int32_t>::max();

    IResourceReceiver* ResourceReceiver = nullptr;
    Tidewren::ResourceType ResourceType = Tidewren::ResourceType::None;
    std::int32_t MaxAmount = UnlimitedAmount;
    glm::vec3 ReceiverPosition{0.0f};
};

}  // namespace Tidewren

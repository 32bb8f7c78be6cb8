#pragma once

#include <cstdint>

#include "content/ResourceType.h"

namespace Tidewren {

// An amount of one resource arriving somewhere: a hand-over reaching a
// receiver, a trader's payment, a reward.
struct ReceivedResourcesInfo {
    Tidewren::ResourceType ResourceType = Tidewren::ResourceType::None;
    std::int32_t Amount = 0;

    bool operator==(const ReceivedResourcesInfo&) const = default;
};

}  // namespace Tidewren

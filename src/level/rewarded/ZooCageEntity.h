#pragma once

#include "level/rewarded/RewardedOfferItemEntity.h"

namespace Tidewren {

// A cage of one animal, offered for a video as "Animals"; the animals go
// into the purse and onto the trail like any other.
class ZooCageEntity final : public RewardedOfferItemEntity {
public:
    explicit ZooCageEntity(Ctx ctx) : RewardedOfferItemEntity(std::move(ctx), "Animals", "zoo cage") {}
};

}  // namespace Tidewren

#pragma once

#include "level/rewarded/RewardedOfferItemEntity.h"

namespace Tidewren {

// A cart of one food, offered for a video as "Food".
class FoodCartEntity final : public RewardedOfferItemEntity {
public:
    explicit FoodCartEntity(Ctx ctx) : RewardedOfferItemEntity(std::move(ctx), "Food", "food cart") {}
};

}  // namespace Tidewren

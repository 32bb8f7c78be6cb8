#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "content/ResourceType.h"

namespace Tidewren {

// A chest, food cart or zoo cage of a zone; its ResourceType picks which.
//
// Records are values and are copied freely (each level plays on a copy), yet
// the popups and the ads policy must tell one item from another: ItemId is
// that identity. The catalog numbers every item of the chain from 1 when it
// is read, so an item and all its copies share one id and no two items do.
// It is not authored.
struct RewardedItemConfigData {
    glm::vec3 LocalPosition{0.0f};
    // Given after a watched video.
    std::int32_t RewardedAmount = 20;
    // Given when the video is refused (chests only).
    std::int32_t BaseAmount = 10;
    Tidewren::ResourceType ResourceType = Tidewren::ResourceType::None;
    // Seconds before the item offers itself again.
    std::int32_t Cooldown = 60;

    std::uint32_t ItemId = 0;

    bool IsSameItem(const RewardedItemConfigData& other) const { return ItemId == other.ItemId; }
};

}  // namespace Tidewren

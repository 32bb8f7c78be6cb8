#pragma once

#include <vector>

#include "content/ContentFault.h"
#include "content/ContentProvider.h"

namespace Tidewren {

// Faults: a rewarded item whose Cooldown is below MinimumRewardedCooldown
// (it would be offered again while it still vanishes after its opening), or
// whose RewardedAmount or BaseAmount is negative.
std::vector<ContentFault> CheckRewardedItemRecords(const ContentProvider& content);

// Warnings, not faults: an item of a resource no chest, cart or cage hands
// out (a Block, say) makes nothing; the game logs it and goes on.
std::vector<ContentFault> CheckRewardedItemKinds(const ContentProvider& content);

// Seconds from an item's opening until its model has vanished, rounded up.
inline constexpr int MinimumRewardedCooldown = 4;

}  // namespace Tidewren

#pragma once

#include <vector>

#include "content/ContentFault.h"
#include "content/ContentProvider.h"

namespace Tidewren {

// The rules of selling crystals, on the records alone: a trader pays a whole
// number of coins, at least one, per crystal (payments are truncated per
// hand-over and crystals are handed over one at a time, so any fraction is
// lost), and every level has a trader in a zone that starts unlocked, unless
// the start coins pay for a zone that an unlocked zone opens.
std::vector<ContentFault> CheckTradeRecords(const ContentProvider& content);

}  // namespace Tidewren

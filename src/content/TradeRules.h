#pragma once

#include <vector>

#include "content/ContentFault.h"
#include "content/ContentProvider.h"

namespace Tidewren {

// The rules of selling crystals, on the records alone: a trader pays a whole
// number of coins, at least one, per crystal (a hand-over carries several
// crystals, and its coins are truncated, so the fraction of a fractional
// coefficient is lost on every hand-over, and below one a single crystal
// pays nothing), and every level has a trader in a zone that starts
// unlocked, unless the start coins pay for a zone that an unlocked zone
// opens.
std::vector<ContentFault> CheckTradeRecords(const ContentProvider& content);

}  // namespace Tidewren

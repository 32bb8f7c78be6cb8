#pragma once

#include <vector>

#include "content/ContentFault.h"
#include "content/ContentProvider.h"

namespace Tidewren {

// Faults: an ad unit identifier that is empty, or one unit named for two
// kinds of ad (the network tells its ads apart by unit). An empty SDK key
// is left to the network, which then loads nothing.
std::vector<ContentFault> CheckAdNetworkRecords(const ContentProvider& content);

}  // namespace Tidewren

#pragma once

#include <vector>

#include "content/ContentFault.h"
#include "content/ContentProvider.h"

namespace Tidewren {

// The rules the farms of a catalog keep, on the records alone: every farm
// holds at least one crystal (MaxCrystalsAmount above 0) and costs blocks
// (BlocksCost above 0); the farm settings have every coefficient and the
// generation delay above 0; and the economy closes: each farm's animal comes
// from a heap and its food from a plant in the farm's own zone or in a zone
// open before it (one that starts unlocked, or one the player opens on the
// way from an unlocked zone to the farm's zone, not after it). A farm in a
// zone nothing can open is left to the zone-graph rules, and an animal or a
// food of the wrong kind to the resource-type rules.
std::vector<ContentFault> CheckFarmRecords(const ContentProvider& content);

}  // namespace Tidewren

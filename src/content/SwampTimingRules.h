#pragma once

#include <filesystem>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "engine/scene/ComponentRegistry.h"
#include "content/ContentFault.h"
#include "content/ContentProvider.h"

namespace Tidewren {

// Warnings, not faults: a heap or plant whose respawn time is not longer
// than its burst (the flights of its pieces, counted from the composition
// template it will show, and the final delay of a heap's animal) grows back
// while its last pieces are still flying. The game copes, but the player
// sees a fresh heap appear before the old one has gone.
std::vector<ContentFault> CheckSwampTimings(const ContentProvider& content, const Engine::IContentFiles& files,
                                            const Engine::ComponentRegistry& registry);

// Seconds from a burst to the end of its last flight: SwampDuration +
// SwampInterval × pieces, + FinalSwampDelay with a final piece (which counts
// among the pieces).
double BurstSeconds(const SwampSettings& settings, std::size_t pieces, bool finalPiece);

}  // namespace Tidewren

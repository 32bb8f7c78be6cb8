#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "engine/scene/ComponentRegistry.h"
#include "content/ContentProvider.h"

namespace Heapfield {

// Plays each level of the chain on paper, on the autoplayer's walk grid:
// from the player's start, with the zones open that start open, the zones
// are opened in the level graph's opening rounds, and each must have its
// coin receiver within reach when its turn comes (the player can stand by
// it, round the scenery and the locking colliders of closed zones, found by
// the names the zone's template gives them); a round in which no receiver
// can be reached ends the level's walk. Once the last zone is open, the
// ship must be within reach too, and with the farms and traders of the open
// zones in place, every spot where a farm's crystals may land (the corners
// and middles of its two strips) must lie on ground the player reaches. One
// line per fault, "file: field: message",
// as the content checker writes them. Content that the checker refused is
// not walked (run it first).
std::vector<std::string> CheckWalkability(const Engine::IContentFiles& files,
                                          const Tidewren::ContentProvider& content,
                                          const Engine::ComponentRegistry& registry);

}  // namespace Heapfield

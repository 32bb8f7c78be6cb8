#pragma once

#include <cstddef>
#include <string>

#include "content/LevelConfigData.h"

namespace Tidewren {

// The file a level's faults and warnings name: the one it was read from
// ("levels/level2.json"), or its place in the chain ("LevelDataChain[1]")
// for a level made in code.
std::string LevelFileName(const LevelConfigData& level, std::size_t chainIndex);

}  // namespace Tidewren

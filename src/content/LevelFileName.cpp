/*
 * Names a level for messages, falling back on its chain index, counted from 0.
 */
#include "content/LevelFileName.h"

#include "content/ContentFault.h"

namespace Tidewren {

std::string LevelFileName(const LevelConfigData& level, std::size_t chainIndex) {
    return level.Reference.empty() ? IndexedField("LevelDataChain", chainIndex) : level.Reference;
}

}  // namespace Tidewren

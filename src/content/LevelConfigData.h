#pragma once

#include <string>
#include <vector>

#include "content/AssetRef.h"
#include "content/ShipConfigData.h"
#include "content/ZoneConfigData.h"

namespace Tidewren {

// One level of the chain. The game plays on a copy (a plain value copy), so
// nothing a level changes reaches the catalog or a later level.
struct LevelConfigData {
    // The level's scenery (ground, fences, decorations, grass), loaded on demand.
    AssetRef EnvironmentPrefabRef;
    // The heap template every heap of the level uses, loaded on demand.
    AssetRef HeapPrefabRef;
    // Picture of this level on the previous level's complete screen.
    SpriteRef NextLevelIcon;
    Tidewren::ShipConfigData ShipConfigData;
    // In building order.
    std::vector<ZoneConfigData> zones;

    // The content file the level was read from ("levels/level2.json"), for
    // messages; empty for a level made in code. Not authored.
    std::string Reference;
};

}  // namespace Tidewren

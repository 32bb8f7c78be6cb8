#pragma once

#include "content/AssetRef.h"
#include "content/PlayerConfigData.h"

namespace Tidewren {

// The player definition; each level works on its own copy.
struct PlayerData {
    // The player character's template, loaded on demand.
    AssetRef PlayerPrefabRef;
    PlayerConfigData Player;
};

}  // namespace Tidewren

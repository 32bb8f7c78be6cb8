#pragma once

#include <vector>

#include "game/content/AnimalsContent.h"
#include "game/content/AssetRef.h"
#include "game/content/FarmsContent.h"
#include "game/content/FoodContent.h"
#include "game/content/HeapsContent.h"
#include "game/content/LevelConfigData.h"
#include "game/content/PlantsContent.h"
#include "game/content/PlayerData.h"
#include "game/content/ResourceReceivingUIContent.h"
#include "game/content/RewardedItemsContent.h"
#include "game/content/SettingsContent.h"
#include "game/content/SharingResourcesContent.h"
#include "game/content/UIContent.h"

namespace Tidewren {

// The catalog: every piece of authored content the game reaches, read from
// content/catalog.json and the level files it names (docs/content.md). It is
// read-only while the game runs; a level plays on copies of its definition
// and of the player's.
struct ContentProvider {
    Tidewren::PlayerData PlayerData;
    // The levels in playing order; the game loops over them. Never empty in
    // content that passed the checker.
    std::vector<LevelConfigData> LevelDataChain;
    // Templates loaded on demand.
    AssetRef InputReaderPrefabRef;
    AssetRef CameraPrefabRef;
    AssetRef LevelHudPrefabRef;
    AssetRef LoadingScreenPrefabRef;
    AssetRef LevelCompleteScreenPrefabRef;
    AssetRef ShipPrefabRef;
    AssetRef TraderPrefabRef;
    // The crystal farms produce, kept for the whole run.
    AssetRef CrystalPrefab;
    FarmsContent Farms;
    AnimalsContent Animals;
    FoodContent Food;
    SharingResourcesContent SharingResources;
    PlantsContent Plants;
    HeapsContent Heaps;
    RewardedItemsContent RewardedItems;
    SettingsContent Settings;
    UIContent UI;
    ResourceReceivingUIContent ResourceReceivingUI;
};

}  // namespace Tidewren

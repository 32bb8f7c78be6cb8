#pragma once

#include <vector>

#include "content/AnimalsContent.h"
#include "content/AssetRef.h"
#include "content/FarmsContent.h"
#include "content/FoodContent.h"
#include "content/HeapsContent.h"
#include "content/LevelConfigData.h"
#include "content/PlantsContent.h"
#include "content/PlayerData.h"
#include "content/ResourceReceivingUIContent.h"
#include "content/RewardedItemsContent.h"
#include "content/SettingsContent.h"
#include "content/SharingResourcesContent.h"
#include "content/SoundsContent.h"
#include "content/UIContent.h"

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
    AssetRef GoalPointerPrefabRef;
    AssetRef SettingsPanelPrefabRef;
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
    // From sounds.json beside the catalog; empty without one.
    SoundsContent Sounds;
};

}  // namespace Tidewren

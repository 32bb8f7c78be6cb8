#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "content/AnimalsContent.h"
#include "content/AssetRef.h"
#include "content/FarmSettings.h"
#include "content/FarmsContent.h"
#include "content/FoodContent.h"
#include "content/PlantsContent.h"
#include "content/ResourceReceivingUIContent.h"
#include "content/ResourceType.h"
#include "content/RewardedItemsContent.h"
#include "content/SettingsContent.h"
#include "content/SharingResourcesContent.h"
#include "content/SwampSettings.h"
#include "content/UIContent.h"

namespace Tidewren {

// A part of the level's HUD that belongs to one resource: the HUD
// template's parameter naming its child, and the child's path when the
// template leaves the parameter out.
struct HudPart {
    std::string_view Parameter;
    std::string_view DefaultPath;

    constexpr bool Exists() const { return !Parameter.empty(); }
};

// Everything the game keeps per resource, in one row: its name in the
// content and save files, where the catalog holds its content (null where
// the resource has none of that kind) and its parts of the HUD. The
// lookups of the catalog records, the HUD and the names all read this.
struct ResourceKind {
    ResourceType Type = ResourceType::None;
    std::string_view Name;

    // Foods.
    AssetRef PlantsContent::*Plant = nullptr;
    AssetRef FoodContent::*FoodComposition = nullptr;
    AssetRef FoodContent::*FoodItem = nullptr;
    // The bursts of the food's plants; other resources burst by the general
    // SettingsContent::SwampSettings.
    SwampSettings SettingsContent::*FoodSwampSettings = nullptr;
    // Animals.
    AssetRef AnimalsContent::*AnimalModel = nullptr;
    AssetRef FarmsContent::*Farm = nullptr;
    float FarmSettings::*CrystalCoef = nullptr;
    // The token flying to a receiver, the indicator over the player when
    // some arrives, the rewarded item handing it out, its icon.
    AssetRef SharingResourcesContent::*SharingToken = nullptr;
    AssetRef ResourceReceivingUIContent::*ReceivingIndicator = nullptr;
    AssetRef RewardedItemsContent::*RewardedItem = nullptr;
    SpriteRef UIContent::*Icon = nullptr;
    // The label of the amount held, and the panel shown only while some is
    // held.
    HudPart HudAmount{};
    HudPart HudPanel{};
};

// Every member of ResourceType once, in the order of its number.
inline constexpr std::array<ResourceKind, 17> ResourceKinds{{
    {.Type = ResourceType::None, .Name = "None"},
    {.Type = ResourceType::Block,
     .Name = "Block",
     .SharingToken = &SharingResourcesContent::BlockPrefab,
     .ReceivingIndicator = &ResourceReceivingUIContent::ReceiveBlockUI,
     .HudAmount = {.Parameter = "blockAmount", .DefaultPath = "UI/Resources/Blocks/Amount"}},
    {.Type = ResourceType::Coin,
     .Name = "Coin",
     .SharingToken = &SharingResourcesContent::CoinPrefab,
     .ReceivingIndicator = &ResourceReceivingUIContent::ReceiveCoinUI,
     .RewardedItem = &RewardedItemsContent::ChestPrefabRef,
     .HudAmount = {.Parameter = "coinAmount", .DefaultPath = "UI/Resources/Coins/Amount"}},
    {.Type = ResourceType::Crystal,
     .Name = "Crystal",
     .SharingToken = &SharingResourcesContent::CrystalPrefab,
     .ReceivingIndicator = &ResourceReceivingUIContent::ReceiveCrystalUI,
     .HudAmount = {.Parameter = "crystalAmount", .DefaultPath = "UI/Resources/Crystals/Amount"}},
    {.Type = ResourceType::Cow,
     .Name = "Cow",
     .AnimalModel = &AnimalsContent::CowPrefab,
     .Farm = &FarmsContent::CowFarm,
     .CrystalCoef = &FarmSettings::CowCrystalCoef,
     .SharingToken = &SharingResourcesContent::CowPrefab,
     .RewardedItem = &RewardedItemsContent::CowCagePrefabRef,
     .Icon = &UIContent::CowIconSprite},
    {.Type = ResourceType::Fox,
     .Name = "Fox",
     .AnimalModel = &AnimalsContent::FoxPrefab,
     .Farm = &FarmsContent::FoxFarm,
     .CrystalCoef = &FarmSettings::FoxCrystalCoef,
     .SharingToken = &SharingResourcesContent::FoxPrefab,
     .RewardedItem = &RewardedItemsContent::FoxCagePrefabRef,
     .Icon = &UIContent::FoxIconSprite},
    {.Type = ResourceType::Rabbit,
     .Name = "Rabbit",
     .AnimalModel = &AnimalsContent::RabbitPrefab,
     .Farm = &FarmsContent::RabbitFarm,
     .CrystalCoef = &FarmSettings::RabbitCrystalCoef,
     .SharingToken = &SharingResourcesContent::RabbitPrefab,
     .RewardedItem = &RewardedItemsContent::RabbitCagePrefabRef,
     .Icon = &UIContent::RabbitIconSprite},
    {.Type = ResourceType::Chicken,
     .Name = "Chicken",
     .AnimalModel = &AnimalsContent::ChickenPrefab,
     .Farm = &FarmsContent::ChickenFarm,
     .CrystalCoef = &FarmSettings::ChickenCrystalCoef,
     .SharingToken = &SharingResourcesContent::ChickenPrefab,
     .RewardedItem = &RewardedItemsContent::ChickenCagePrefabRef,
     .Icon = &UIContent::ChickenIconSprite},
    {.Type = ResourceType::Pig,
     .Name = "Pig",
     .AnimalModel = &AnimalsContent::PigPrefab,
     .Farm = &FarmsContent::PigFarm,
     .CrystalCoef = &FarmSettings::PigCrystalCoef,
     .SharingToken = &SharingResourcesContent::PigPrefab,
     .RewardedItem = &RewardedItemsContent::PigCagePrefabRef,
     .Icon = &UIContent::PigIconSprite},
    {.Type = ResourceType::Dog,
     .Name = "Dog",
     .AnimalModel = &AnimalsContent::DogPrefab,
     .Farm = &FarmsContent::DogFarm,
     .CrystalCoef = &FarmSettings::DogCrystalCoef,
     .SharingToken = &SharingResourcesContent::DogPrefab,
     .RewardedItem = &RewardedItemsContent::DogCagePrefabRef,
     .Icon = &UIContent::DogIconSprite},
    {.Type = ResourceType::Cat,
     .Name = "Cat",
     .AnimalModel = &AnimalsContent::CatPrefab,
     .Farm = &FarmsContent::CatFarm,
     .CrystalCoef = &FarmSettings::CatCrystalCoef,
     .SharingToken = &SharingResourcesContent::CatPrefab,
     .RewardedItem = &RewardedItemsContent::CatCagePrefabRef,
     .Icon = &UIContent::CatIconSprite},
    {.Type = ResourceType::Panda,
     .Name = "Panda",
     .AnimalModel = &AnimalsContent::PandaPrefab,
     .Farm = &FarmsContent::PandaFarm,
     .CrystalCoef = &FarmSettings::PandaCrystalCoef,
     .SharingToken = &SharingResourcesContent::PandaPrefab,
     .RewardedItem = &RewardedItemsContent::PandaCagePrefabRef,
     .Icon = &UIContent::PandaIconSprite},
    {.Type = ResourceType::Coala,
     .Name = "Coala",
     .AnimalModel = &AnimalsContent::CoalaPrefab,
     .Farm = &FarmsContent::CoalaFarm,
     .CrystalCoef = &FarmSettings::CoalaCrystalCoef,
     .SharingToken = &SharingResourcesContent::CoalaPrefab,
     .RewardedItem = &RewardedItemsContent::CoalaCagePrefabRef,
     .Icon = &UIContent::CoalaIconSprite},
    {.Type = ResourceType::Apple,
     .Name = "Apple",
     .Plant = &PlantsContent::ApplePlant,
     .FoodComposition = &FoodContent::AppleCompositionPrefab,
     .FoodItem = &FoodContent::ApplePrefab,
     .FoodSwampSettings = &SettingsContent::AppleSwampSettings,
     .SharingToken = &SharingResourcesContent::ApplePrefab,
     .ReceivingIndicator = &ResourceReceivingUIContent::ReceiveAppleUI,
     .RewardedItem = &RewardedItemsContent::AppleCartPrefabRef,
     .Icon = &UIContent::AppleIconSprite,
     .HudAmount = {.Parameter = "appleAmount", .DefaultPath = "UI/Resources/Apples/Amount"},
     .HudPanel = {.Parameter = "applePanel", .DefaultPath = "UI/Resources/Apples"}},
    {.Type = ResourceType::Orange,
     .Name = "Orange",
     .Plant = &PlantsContent::OrangePlant,
     .FoodComposition = &FoodContent::OrangeCompositionPrefab,
     .FoodItem = &FoodContent::OrangePrefab,
     .FoodSwampSettings = &SettingsContent::OrangeSwampSettings,
     .SharingToken = &SharingResourcesContent::OrangePrefab,
     .ReceivingIndicator = &ResourceReceivingUIContent::ReceiveOrangeUI,
     .RewardedItem = &RewardedItemsContent::OrangeCartPrefabRef,
     .Icon = &UIContent::OrangeIconSprite,
     .HudAmount = {.Parameter = "orangeAmount", .DefaultPath = "UI/Resources/Oranges/Amount"},
     .HudPanel = {.Parameter = "orangePanel", .DefaultPath = "UI/Resources/Oranges"}},
    {.Type = ResourceType::Berry,
     .Name = "Berry",
     .Plant = &PlantsContent::BerryPlant,
     .FoodComposition = &FoodContent::BerryCompositionPrefab,
     .FoodItem = &FoodContent::BerryPrefab,
     .FoodSwampSettings = &SettingsContent::BerrySwampSettings,
     .SharingToken = &SharingResourcesContent::BerryPrefab,
     .ReceivingIndicator = &ResourceReceivingUIContent::ReceiveBerryUI,
     .RewardedItem = &RewardedItemsContent::BerryCartPrefabRef,
     .Icon = &UIContent::BerryIconSprite,
     .HudAmount = {.Parameter = "berryAmount", .DefaultPath = "UI/Resources/Berries/Amount"},
     .HudPanel = {.Parameter = "berryPanel", .DefaultPath = "UI/Resources/Berries"}},
    {.Type = ResourceType::Pumpkin,
     .Name = "Pumpkin",
     .Plant = &PlantsContent::PumpkinPlant,
     .FoodComposition = &FoodContent::PumpkinCompositionPrefab,
     .FoodItem = &FoodContent::PumpkinPrefab,
     .FoodSwampSettings = &SettingsContent::PumpkinSwampSettings,
     .SharingToken = &SharingResourcesContent::PumpkinPrefab,
     .ReceivingIndicator = &ResourceReceivingUIContent::ReceivePumpkinUI,
     .RewardedItem = &RewardedItemsContent::PumpkinCartPrefabRef,
     .Icon = &UIContent::PumpkinIconSprite,
     .HudAmount = {.Parameter = "pumpkinAmount", .DefaultPath = "UI/Resources/Pumpkins/Amount"},
     .HudPanel = {.Parameter = "pumpkinPanel", .DefaultPath = "UI/Resources/Pumpkins"}},
}};

// Number order also keeps each member to one row.
static_assert([] {
    for (std::size_t i = 1; i < ResourceKinds.size(); ++i) {
        if (!(ResourceKinds[i - 1].Type < ResourceKinds[i].Type)) return false;
    }
    return true;
}());

// The row of `type`; null for a number that names no member.
constexpr const ResourceKind* FindResourceKind(ResourceType type) {
    for (const ResourceKind& kind : ResourceKinds) {
        if (kind.Type == type) return &kind;
    }
    return nullptr;
}

// The field of `record` that `column` gives for `type`; null where the
// resource has none (or `type` is no member).
template <class Record, class Field>
const Field* ResourceField(const Record& record, ResourceType type, Field Record::*ResourceKind::*column) {
    const ResourceKind* kind = FindResourceKind(type);
    if (kind == nullptr || kind->*column == nullptr) return nullptr;
    return &(record.*(kind->*column));
}

}  // namespace Tidewren

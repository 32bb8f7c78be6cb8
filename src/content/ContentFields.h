/*
 * Maps the members of each catalog record to the keys they have in JSON, as a set of Visit
 * overloads picked at compile time by the exact record type. Visit only hands name and member to
 * the visitor and does not go into nested records itself: a visitor that wants their fields tests
 * the member's type with the Record concept and calls Visit again. The content reader works this
 * way, so the calls below set which keys it accepts and the order in which it meets them.
 */
#pragma once

#include <concepts>
#include <type_traits>

#include "content/ContentProvider.h"

// The authored fields of every catalog record, each under its name in the
// content files, in one place: reading the files, listing the asset
// references and anything else that walks the records go through these, so
// a field added here is read, checked and documented alike. A visitor is
// called as visitor("Name", field) for each field, const or not with the
// record. Fields the loader fills (LevelConfigData::Reference,
// RewardedItemConfigData::ItemId) and the chain of levels, which lives in
// files of its own, are not listed.
namespace Tidewren::ContentFields {

// Drops const before comparing, so one overload serves both a reader that fills the record and a
// visitor that only looks at it. The match is exact: a derived or convertible type does not fit,
// and no two overloads compete for one record.
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// The string is the key looked up in the file and the member is where its value goes. The compiler
// does not compare the two, so a typing slip in a key still builds: the reader then reports the
// correctly spelled key as an unknown field and leaves the member at its default.
template <class V, RecordOf<PlayerConfigData> R>
void Visit(V& v, R& r) {
    v("Position", r.Position);
    v("MovementSpeed", r.MovementSpeed);
    v("StartCoinsAmount", r.StartCoinsAmount);
    v("TrailGap", r.TrailGap);
    v("SwampRadius", r.SwampRadius);
    v("CloseInSwampRadius", r.CloseInSwampRadius);
    v("SwampAngle", r.SwampAngle);
    v("ResourceReceivingMinSpeed", r.ResourceReceivingMinSpeed);
    v("ResourceReceivingMaxSpeed", r.ResourceReceivingMaxSpeed);
    v("ResourceReceivingSpeedAcceleration", r.ResourceReceivingSpeedAcceleration);
    v("ResourceReceivingAmountIncrease", r.ResourceReceivingAmountIncrease);
    v("ResourceReceivingDuration", r.ResourceReceivingDuration);
    v("ResourceReceivingEase", r.ResourceReceivingEase);
}

// Reached from the catalog's PlayerData field, so a fault in Player is named by a path that starts
// with PlayerData.Player.
template <class V, RecordOf<PlayerData> R>
void Visit(V& v, R& r) {
    v("PlayerPrefabRef", r.PlayerPrefabRef);
    v("Player", r.Player);
}

// The key here is RespawnTime, while plants use RespawnTimer. Swapping them in a file gives an
// unknown field fault and leaves the real field unset.
template <class V, RecordOf<HeapConfigData> R>
void Visit(V& v, R& r) {
    v("InstanceID", r.InstanceID);
    v("LocalPosition", r.LocalPosition);
    v("LocalRotation", r.LocalRotation);
    v("RespawnTime", r.RespawnTime);
    v("AnimalType", r.AnimalType);
}

template <class V, RecordOf<PlantConfigData> R>
void Visit(V& v, R& r) {
    v("InstanceID", r.InstanceID);
    v("LocalPosition", r.LocalPosition);
    v("LocalRotation", r.LocalRotation);
    v("FoodType", r.FoodType);
    v("RespawnTimer", r.RespawnTimer);
}

// BlocksCost, Built and BuiltWithAnimals are read independently. Nothing at this level relates one
// to another, so a file may give any combination of them.
template <class V, RecordOf<FarmConfigData> R>
void Visit(V& v, R& r) {
    v("InstanceID", r.InstanceID);
    v("LocalPosition", r.LocalPosition);
    v("LocalRotation", r.LocalRotation);
    v("AnimalType", r.AnimalType);
    v("FoodType", r.FoodType);
    v("MaxCrystalsAmount", r.MaxCrystalsAmount);
    v("BlocksCost", r.BlocksCost);
    v("Built", r.Built);
    v("BuiltWithAnimals", r.BuiltWithAnimals);
}

template <class V, RecordOf<TraderConfigData> R>
void Visit(V& v, R& r) {
    v("InstanceID", r.InstanceID);
    v("LocalPosition", r.LocalPosition);
    v("LocalRotation", r.LocalRotation);
}

// ItemId stays out because it is numbered once the whole chain has been read. A file that gives an
// ItemId gets an unknown field fault, so an author cannot set one by hand.
template <class V, RecordOf<RewardedItemConfigData> R>
void Visit(V& v, R& r) {
    v("LocalPosition", r.LocalPosition);
    v("RewardedAmount", r.RewardedAmount);
    v("BaseAmount", r.BaseAmount);
    v("ResourceType", r.ResourceType);
    v("Cooldown", r.Cooldown);
}

// The keys are Position and Rotation, without the Local prefix that heaps, plants, farms and
// traders have.
template <class V, RecordOf<ShipConfigData> R>
void Visit(V& v, R& r) {
    v("Position", r.Position);
    v("Rotation", r.Rotation);
}

// Keys are matched with their case, and prefabRef starts with a small letter unlike its
// neighbours: "PrefabRef" in a file would be an unknown field. The list names are uneven too
// (HeapDatas, but PlantsDatas and RewardedItemsDatas) and must be written just so. List items are
// named by index, as in zones[3].RewardedItemsDatas[0].Cooldown.
template <class V, RecordOf<ZoneConfigData> R>
void Visit(V& v, R& r) {
    v("InstanceID", r.InstanceID);
    v("Position", r.Position);
    v("CoinsToUnlock", r.CoinsToUnlock);
    v("Unlocked", r.Unlocked);
    v("LastZone", r.LastZone);
    v("CoinReceiverLocalPosition", r.CoinReceiverLocalPosition);
    v("prefabRef", r.prefabRef);
    v("HeapDatas", r.HeapDatas);
    v("FarmDatas", r.FarmDatas);
    v("PlantsDatas", r.PlantsDatas);
    v("TraderDatas", r.TraderDatas);
    v("RewardedItemsDatas", r.RewardedItemsDatas);
    v("OpeningZonesIds", r.OpeningZonesIds);
}

// This is the top record of a level file. It is read with an empty path, so its fields appear in
// faults without a prefix, as in zones[0].Position, and the file name tells the levels apart. A
// Reference key in the file is an unknown field, as that member comes from the chain.
template <class V, RecordOf<LevelConfigData> R>
void Visit(V& v, R& r) {
    v("EnvironmentPrefabRef", r.EnvironmentPrefabRef);
    v("HeapPrefabRef", r.HeapPrefabRef);
    v("NextLevelIcon", r.NextLevelIcon);
    v("ShipConfigData", r.ShipConfigData);
    v("zones", r.zones);
}

template <class V, RecordOf<SwampSettings> R>
void Visit(V& v, R& r) {
    v("SwampDelay", r.SwampDelay);
    v("SwampInterval", r.SwampInterval);
    v("FinalSwampDelay", r.FinalSwampDelay);
    v("SwampDuration", r.SwampDuration);
    v("ShakeStrength", r.ShakeStrength);
    v("EaseType", r.EaseType);
    v("SwampCompressionX", r.SwampCompressionX);
    v("SwampCompressionY", r.SwampCompressionY);
    v("SwampCompressionZ", r.SwampCompressionZ);
}

// One coefficient for each of nine animals, each under a key of its own. Another animal would need
// a line here and in the other per-animal records below: farms, animals, shared resources, cages
// and icons. The spelling Coala is part of the keys, so changing it here means changing the
// content files as well.
template <class V, RecordOf<FarmSettings> R>
void Visit(V& v, R& r) {
    v("CrystalGenerateDelayTimer", r.CrystalGenerateDelayTimer);
    v("CrystalGeneratingCoef", r.CrystalGeneratingCoef);
    v("CrystalGenerationSpawnDuration", r.CrystalGenerationSpawnDuration);
    v("CrystalGenerationSpawnPower", r.CrystalGenerationSpawnPower);
    v("CrystalGenerationSpawnEase", r.CrystalGenerationSpawnEase);
    v("PigCrystalCoef", r.PigCrystalCoef);
    v("ChickenCrystalCoef", r.ChickenCrystalCoef);
    v("PandaCrystalCoef", r.PandaCrystalCoef);
    v("FoxCrystalCoef", r.FoxCrystalCoef);
    v("DogCrystalCoef", r.DogCrystalCoef);
    v("RabbitCrystalCoef", r.RabbitCrystalCoef);
    v("CatCrystalCoef", r.CatCrystalCoef);
    v("CowCrystalCoef", r.CowCrystalCoef);
    v("CoalaCrystalCoef", r.CoalaCrystalCoef);
}

template <class V, RecordOf<TraderSettings> R>
void Visit(V& v, R& r) {
    v("TradeCoef", r.TradeCoef);
}

template <class V, RecordOf<AppAdsSettings> R>
void Visit(V& v, R& r) {
    v("FirstInterstitialDelay", r.FirstInterstitialDelay);
    v("InterstitialInterval", r.InterstitialInterval);
}

// This record comes from another namespace. Callers that write ContentFields::Visit in full still
// find the overload, because the lookup does not depend on where the record is declared.
template <class V, RecordOf<Tidewren_Ads::AdNetworkSettings> R>
void Visit(V& v, R& r) {
    v("ApplovinMaxSdkKey", r.ApplovinMaxSdkKey);
    v("ApplovinBannerUnitID", r.ApplovinBannerUnitID);
    v("ApplovinInterstitialUnitID", r.ApplovinInterstitialUnitID);
    v("ApplovinRewardedUnitID", r.ApplovinRewardedUnitID);
}

// Even a record with a single field is written as an object in the file; a bare number in its
// place is a fault.
template <class V, RecordOf<BalanceSettings> R>
void Visit(V& v, R& r) {
    v("MostBlocksAtLevelStart", r.MostBlocksAtLevelStart);
}

// The four swamp entries named after a food and the plain SwampSettings are separate fields.
// Reading does no fallback between them: one that is left out keeps its own defaults and does not
// take the values of another.
template <class V, RecordOf<SettingsContent> R>
void Visit(V& v, R& r) {
    v("AppleSwampSettings", r.AppleSwampSettings);
    v("OrangeSwampSettings", r.OrangeSwampSettings);
    v("BerrySwampSettings", r.BerrySwampSettings);
    v("PumpkinSwampSettings", r.PumpkinSwampSettings);
    v("SwampSettings", r.SwampSettings);
    v("FarmSettings", r.FarmSettings);
    v("TraderSettings", r.TraderSettings);
    v("AppAdsSettings", r.AppAdsSettings);
    v("AdNetworkSettings", r.AdNetworkSettings);
    v("BalanceSettings", r.BalanceSettings);
}

template <class V, RecordOf<FarmsContent> R>
void Visit(V& v, R& r) {
    v("CowFarm", r.CowFarm);
    v("FoxFarm", r.FoxFarm);
    v("RabbitFarm", r.RabbitFarm);
    v("ChickenFarm", r.ChickenFarm);
    v("PigFarm", r.PigFarm);
    v("DogFarm", r.DogFarm);
    v("CatFarm", r.CatFarm);
    v("CoalaFarm", r.CoalaFarm);
    v("PandaFarm", r.PandaFarm);
}

template <class V, RecordOf<AnimalsContent> R>
void Visit(V& v, R& r) {
    v("CowPrefab", r.CowPrefab);
    v("FoxPrefab", r.FoxPrefab);
    v("RabbitPrefab", r.RabbitPrefab);
    v("ChickenPrefab", r.ChickenPrefab);
    v("PigPrefab", r.PigPrefab);
    v("DogPrefab", r.DogPrefab);
    v("CatPrefab", r.CatPrefab);
    v("CoalaPrefab", r.CoalaPrefab);
    v("PandaPrefab", r.PandaPrefab);
}

// Each food has two keys, one with Composition and one without, and neither stands in for the
// other.
template <class V, RecordOf<FoodContent> R>
void Visit(V& v, R& r) {
    v("AppleCompositionPrefab", r.AppleCompositionPrefab);
    v("OrangeCompositionPrefab", r.OrangeCompositionPrefab);
    v("BerryCompositionPrefab", r.BerryCompositionPrefab);
    v("PumpkinCompositionPrefab", r.PumpkinCompositionPrefab);
    v("ApplePrefab", r.ApplePrefab);
    v("OrangePrefab", r.OrangePrefab);
    v("BerryPrefab", r.BerryPrefab);
    v("PumpkinPrefab", r.PumpkinPrefab);
}

// Many of these keys also occur in the animal and food records. The path keeps them apart:
// SharingResources.CowPrefab and Animals.CowPrefab are two references, and filling one leaves the
// other unset.
template <class V, RecordOf<SharingResourcesContent> R>
void Visit(V& v, R& r) {
    v("BlockPrefab", r.BlockPrefab);
    v("CoinPrefab", r.CoinPrefab);
    v("CrystalPrefab", r.CrystalPrefab);
    v("CowPrefab", r.CowPrefab);
    v("FoxPrefab", r.FoxPrefab);
    v("RabbitPrefab", r.RabbitPrefab);
    v("ChickenPrefab", r.ChickenPrefab);
    v("PigPrefab", r.PigPrefab);
    v("DogPrefab", r.DogPrefab);
    v("CatPrefab", r.CatPrefab);
    v("CoalaPrefab", r.CoalaPrefab);
    v("PandaPrefab", r.PandaPrefab);
    v("ApplePrefab", r.ApplePrefab);
    v("OrangePrefab", r.OrangePrefab);
    v("BerryPrefab", r.BerryPrefab);
    v("PumpkinPrefab", r.PumpkinPrefab);
}

template <class V, RecordOf<PlantsContent> R>
void Visit(V& v, R& r) {
    v("ApplePlant", r.ApplePlant);
    v("OrangePlant", r.OrangePlant);
    v("BerryPlant", r.BerryPlant);
    v("PumpkinPlant", r.PumpkinPlant);
}

template <class V, RecordOf<HeapsContent> R>
void Visit(V& v, R& r) {
    v("HeapCompositionPrefab", r.HeapCompositionPrefab);
}

// One chest, four carts by food and nine cages by animal, each key ending in PrefabRef rather than
// the Prefab used by the animal and food records.
template <class V, RecordOf<RewardedItemsContent> R>
void Visit(V& v, R& r) {
    v("ChestPrefabRef", r.ChestPrefabRef);
    v("AppleCartPrefabRef", r.AppleCartPrefabRef);
    v("OrangeCartPrefabRef", r.OrangeCartPrefabRef);
    v("PumpkinCartPrefabRef", r.PumpkinCartPrefabRef);
    v("BerryCartPrefabRef", r.BerryCartPrefabRef);
    v("CowCagePrefabRef", r.CowCagePrefabRef);
    v("FoxCagePrefabRef", r.FoxCagePrefabRef);
    v("RabbitCagePrefabRef", r.RabbitCagePrefabRef);
    v("ChickenCagePrefabRef", r.ChickenCagePrefabRef);
    v("PigCagePrefabRef", r.PigCagePrefabRef);
    v("DogCagePrefabRef", r.DogCagePrefabRef);
    v("CatCagePrefabRef", r.CatCagePrefabRef);
    v("PandaCagePrefabRef", r.PandaCagePrefabRef);
    v("CoalaCagePrefabRef", r.CoalaCagePrefabRef);
}

// Thirteen icons, four foods and nine animals, after the two popups. Coins, crystals and blocks
// have no icon key here.
template <class V, RecordOf<UIContent> R>
void Visit(V& v, R& r) {
    v("ChestPopupPrefabRef", r.ChestPopupPrefabRef);
    v("RewardedWorldSpacePopup", r.RewardedWorldSpacePopup);
    v("AppleIconSprite", r.AppleIconSprite);
    v("OrangeIconSprite", r.OrangeIconSprite);
    v("BerryIconSprite", r.BerryIconSprite);
    v("PumpkinIconSprite", r.PumpkinIconSprite);
    v("CowIconSprite", r.CowIconSprite);
    v("FoxIconSprite", r.FoxIconSprite);
    v("RabbitIconSprite", r.RabbitIconSprite);
    v("ChickenIconSprite", r.ChickenIconSprite);
    v("PigIconSprite", r.PigIconSprite);
    v("DogIconSprite", r.DogIconSprite);
    v("CatIconSprite", r.CatIconSprite);
    v("PandaIconSprite", r.PandaIconSprite);
    v("CoalaIconSprite", r.CoalaIconSprite);
}

// Seven entries: coin, crystal, block and the four foods. Animals have no key in this record.
template <class V, RecordOf<ResourceReceivingUIContent> R>
void Visit(V& v, R& r) {
    v("ReceiveCoinUI", r.ReceiveCoinUI);
    v("ReceiveCrystalUI", r.ReceiveCrystalUI);
    v("ReceiveAppleUI", r.ReceiveAppleUI);
    v("ReceiveOrangeUI", r.ReceiveOrangeUI);
    v("ReceivePumpkinUI", r.ReceivePumpkinUI);
    v("ReceiveBerryUI", r.ReceiveBerryUI);
    v("ReceiveBlockUI", r.ReceiveBlockUI);
}

// The catalog file's own fields; LevelDataChain is read apart, as a list of
// level files.
template <class V, RecordOf<ContentProvider> R>
void Visit(V& v, R& r) {
    // Sounds is left out as well, since it is filled from a file of its own; a Sounds key in the
    // catalog is therefore an unknown field.
    v("PlayerData", r.PlayerData);
    v("InputReaderPrefabRef", r.InputReaderPrefabRef);
    v("CameraPrefabRef", r.CameraPrefabRef);
    v("LevelHudPrefabRef", r.LevelHudPrefabRef);
    v("LoadingScreenPrefabRef", r.LoadingScreenPrefabRef);
    v("LevelCompleteScreenPrefabRef", r.LevelCompleteScreenPrefabRef);
    v("GoalPointerPrefabRef", r.GoalPointerPrefabRef);
    v("SettingsPanelPrefabRef", r.SettingsPanelPrefabRef);
    v("ShipPrefabRef", r.ShipPrefabRef);
    v("TraderPrefabRef", r.TraderPrefabRef);
    v("CrystalPrefab", r.CrystalPrefab);
    v("Farms", r.Farms);
    v("Animals", r.Animals);
    v("Food", r.Food);
    v("SharingResources", r.SharingResources);
    v("Plants", r.Plants);
    v("Heaps", r.Heaps);
    v("RewardedItems", r.RewardedItems);
    v("Settings", r.Settings);
    v("UI", r.UI);
    v("ResourceReceivingUI", r.ResourceReceivingUI);
}

// Records with fields, as opposed to plain values.
struct AnyFieldVisitor {
    // Takes a member of any type, const or not, and does nothing with it. It exists so that the
    // concept below has some visitor to test Visit with.
    template <class T>
    void operator()(const char*, T&) const {}
};
// True for a type that one of the overloads above accepts, so it is false for numbers, strings and
// lists. The reader uses it to choose between walking an object and parsing a value. A new record
// type without a Visit overload does not satisfy it, and reading a field of that type then fails
// to compile.
template <class R>
concept Record = requires(AnyFieldVisitor& v, R& r) { Visit(v, r); };

}  // namespace Tidewren::ContentFields

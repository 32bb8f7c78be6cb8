/*
 * Tests the step that turns parsed JSON into typed content, without touching the disk. Each test
 * builds a catalog and a map of level documents, passes them to ReadContentProvider, mostly
 * through Read, and examines the returned content and faults. Bad input does not throw here: a
 * fault line names the file and the field path, the field keeps its default and reading goes on.
 * The later tests cover the numbering of rewarded items across the level chain and the
 * independence of copies.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Rotation.h"
#include "content/ContentReader.h"

namespace {

using Json = nlohmann::ordered_json;
using Tidewren::ContentFault;
using Tidewren::ResourceType;

// Reads a catalog with the levels given by reference.
Tidewren::ContentReadResult Read(const Json& catalog, const std::map<std::string, Json>& levels) {
    // The reader expects optional documents, where an empty one means a level that could not be
    // loaded. Here every level given has a document, so the conversion wraps each in a filled
    // optional.
    std::map<std::string, std::optional<Json>> documents(levels.begin(), levels.end());
    return Tidewren::ReadContentProvider(catalog, documents);
}

// The braces form an object whose one key holds an array with one string. nlohmann reads a list of
// pairs that each begin with a string as an object, and other lists as arrays.
Json OneLevelCatalog() { return Json{{"LevelDataChain", {"levels/a.json"}}}; }

std::vector<std::string> Lines(const std::vector<ContentFault>& faults) { return Tidewren::FaultLines(faults); }

TEST(ContentReaderTest, FieldsLeftOutTakeTheAuthoredDefaults) {
    // Each list holds one empty object, so an entry of each kind exists and all its fields must
    // come from the defaults. The zone itself sets only its id and these lists.
    const Json level = {{"zones", {{{"InstanceID", 1},
                                    {"HeapDatas", {Json::object()}},
                                    {"PlantsDatas", {Json::object()}},
                                    {"FarmDatas", {Json::object()}},
                                    {"TraderDatas", {Json::object()}},
                                    {"RewardedItemsDatas", {Json::object()}}}}}};
    const auto read = Read(OneLevelCatalog(), {{"levels/a.json", level}});
    ASSERT_TRUE(read.Faults.empty()) << Lines(read.Faults)[0];
    const auto& c = read.Content;

    const auto& player = c.PlayerData.Player;
    EXPECT_EQ(player.MovementSpeed, 0.0f);
    EXPECT_EQ(player.StartCoinsAmount, 0);
    EXPECT_EQ(player.TrailGap, 10);
    EXPECT_EQ(player.SwampRadius, 5.0f);
    EXPECT_EQ(player.CloseInSwampRadius, 2.5f);
    EXPECT_EQ(player.SwampAngle, 50.0f);
    EXPECT_EQ(player.ResourceReceivingMinSpeed, 1.0f);
    EXPECT_EQ(player.ResourceReceivingMaxSpeed, 5.0f);
    EXPECT_EQ(player.ResourceReceivingSpeedAcceleration, 0.0f);
    EXPECT_EQ(player.ResourceReceivingAmountIncrease, 0.0f);
    EXPECT_EQ(player.ResourceReceivingDuration, 0.1f);
    // An ease left out is Unset, a value distinct from the named curves, so later code can tell
    // that no curve was authored.
    EXPECT_EQ(player.ResourceReceivingEase, Engine::Ease::Unset);

    const auto& swamp = c.Settings.SwampSettings;
    EXPECT_EQ(swamp.SwampDelay, 0.5f);
    EXPECT_EQ(swamp.SwampInterval, 0.1f);
    EXPECT_EQ(swamp.FinalSwampDelay, 0.5f);
    EXPECT_EQ(swamp.SwampDuration, 0.2f);
    EXPECT_EQ(swamp.ShakeStrength, 0.1f);
    EXPECT_EQ(swamp.EaseType, Engine::Ease::Unset);
    EXPECT_EQ(swamp.SwampCompressionY, 0.0f);
    const auto& farm = c.Settings.FarmSettings;
    EXPECT_EQ(farm.CrystalGenerateDelayTimer, 1.0f);
    EXPECT_EQ(farm.CrystalGeneratingCoef, 1.0f);
    EXPECT_EQ(farm.CrystalGenerationSpawnDuration, 0.5f);
    EXPECT_EQ(farm.CrystalGenerationSpawnPower, 2.0f);
    EXPECT_EQ(farm.CoalaCrystalCoef, 1.0f);
    EXPECT_EQ(c.Settings.TraderSettings.TradeCoef, 1.0f);
    EXPECT_EQ(c.Settings.AppAdsSettings.FirstInterstitialDelay, 2.0f);
    EXPECT_EQ(c.Settings.AppAdsSettings.InterstitialInterval, 40.0f);
    EXPECT_TRUE(c.Settings.AdNetworkSettings.ApplovinMaxSdkKey.empty());
    // A reference left out of the catalog is unset and causes no fault.
    EXPECT_FALSE(c.ShipPrefabRef.IsSet());

    ASSERT_EQ(c.LevelDataChain.size(), 1u);
    const auto& zone = c.LevelDataChain[0].zones.at(0);
    EXPECT_EQ(zone.CoinsToUnlock, 10);
    EXPECT_FALSE(zone.Unlocked);
    EXPECT_FALSE(zone.LastZone);
    EXPECT_EQ(zone.HeapDatas.at(0).RespawnTime, 10.0f);
    EXPECT_EQ(zone.HeapDatas.at(0).AnimalType, ResourceType::None);
    EXPECT_EQ(zone.PlantsDatas.at(0).RespawnTimer, 10.0f);
    EXPECT_EQ(zone.FarmDatas.at(0).MaxCrystalsAmount, 30);
    EXPECT_EQ(zone.FarmDatas.at(0).BlocksCost, 10);
    EXPECT_EQ(zone.RewardedItemsDatas.at(0).RewardedAmount, 20);
    EXPECT_EQ(zone.RewardedItemsDatas.at(0).BaseAmount, 10);
    EXPECT_EQ(zone.RewardedItemsDatas.at(0).Cooldown, 60);
    // The glm constructor takes w first, so this is the identity: no rotation.
    EXPECT_EQ(zone.TraderDatas.at(0).LocalRotation, glm::quat(1, 0, 0, 0));
}

TEST(ContentReaderTest, AuthoredValuesArriveInTheirFields) {
    const Json level = {{"HeapPrefabRef", "templates/heap.json"},
                        {"ShipConfigData", {{"Position", {1, 2, 3}}, {"Rotation", {0, 90, 0}}}},
                        {"zones",
                         {{{"InstanceID", 18446744073709551615u},
                           {"CoinsToUnlock", 40},
                           {"OpeningZonesIds", {9223372036854775808u, 7}},
                           {"FarmDatas", {{{"AnimalType", "Coala"}, {"FoodType", "Berry"}, {"BlocksCost", 5}}}}}}}};
    Json catalog = OneLevelCatalog();
    catalog["PlayerData"] = {{"Player", {{"MovementSpeed", 6.5}, {"ResourceReceivingEase", "InOutBack"}}}};
    // A whole number is accepted where a float is expected and arrives as 3.0.
    catalog["Settings"] = {{"TraderSettings", {{"TradeCoef", 3}}}};
    const auto read = Read(catalog, {{"levels/a.json", level}});
    ASSERT_TRUE(read.Faults.empty()) << Lines(read.Faults)[0];
    const auto& c = read.Content;
    EXPECT_EQ(c.PlayerData.Player.MovementSpeed, 6.5f);
    EXPECT_EQ(c.PlayerData.Player.ResourceReceivingEase, Engine::Ease::InOutBack);
    EXPECT_EQ(c.Settings.TraderSettings.TradeCoef, 3.0f);
    const auto& l = c.LevelDataChain.at(0);
    EXPECT_EQ(l.Reference, "levels/a.json");
    EXPECT_EQ(l.HeapPrefabRef.Path, "templates/heap.json");
    EXPECT_EQ(l.ShipConfigData.Position, glm::vec3(1, 2, 3));
    const glm::quat expected = Engine::EulerDegreesToRotation({0, 90, 0});
    // The dot product of two unit quaternions is 1 when they are equal. The small tolerance allows
    // for rounding in the conversion from degrees.
    EXPECT_NEAR(glm::dot(l.ShipConfigData.Rotation, expected), 1.0f, 1e-6f);
    const auto& zone = l.zones.at(0);
    EXPECT_EQ(zone.InstanceID, 18446744073709551615u);
    // The ids must keep the order in which they were authored, since vectors compare element by
    // element.
    EXPECT_EQ(zone.OpeningZonesIds, (std::vector<std::uint64_t>{9223372036854775808u, 7}));
    EXPECT_EQ(zone.FarmDatas.at(0).AnimalType, ResourceType::Coala);
    EXPECT_EQ(zone.FarmDatas.at(0).FoodType, ResourceType::Berry);
    EXPECT_EQ(zone.FarmDatas.at(0).BlocksCost, 5);
}

// Each bad value is a fault naming the file and the field, and the field
// keeps its default.
TEST(ContentReaderTest, UnknownAndMistypedFieldsAreNamed) {
    struct Case {
        Json Zone;
        std::string Line;
    };
    // Each row breaks one field and gives the exact line it must cause. Nothing is converted to
    // fit: "5" is not read as 5, 2.5 is not rounded and 1 is not taken as true. 2147483648 is one
    // above the largest 32-bit int, and 1e300 is a valid double but too large for a float.
    const Case cases[] = {
        {{{"CoinsToUnlok", 5}}, "levels/a.json: zones[0].CoinsToUnlok: unknown field"},
        {{{"CoinsToUnlock", "5"}}, "levels/a.json: zones[0].CoinsToUnlock: expected a whole number from -2147483648 to 2147483647"},
        {{{"CoinsToUnlock", 2.5}}, "levels/a.json: zones[0].CoinsToUnlock: expected a whole number from -2147483648 to 2147483647"},
        {{{"CoinsToUnlock", 2147483648u}}, "levels/a.json: zones[0].CoinsToUnlock: expected a whole number from -2147483648 to 2147483647"},
        {{{"InstanceID", -3}}, "levels/a.json: zones[0].InstanceID: expected a whole number from 0 to 18446744073709551615"},
        {{{"Unlocked", 1}}, "levels/a.json: zones[0].Unlocked: expected true or false"},
        {{{"Position", {1, 2}}}, "levels/a.json: zones[0].Position: expected [x, y, z]"},
        {{{"HeapDatas", {{{"LocalRotation", {0, "x", 0}}}}}}, "levels/a.json: zones[0].HeapDatas[0].LocalRotation: expected [x, y, z] angles in degrees"},
        {{{"HeapDatas", {{{"AnimalType", "Cwo"}}}}}, "levels/a.json: zones[0].HeapDatas[0].AnimalType: unknown resource \"Cwo\""},
        {{{"HeapDatas", {{{"AnimalType", 10}}}}}, "levels/a.json: zones[0].HeapDatas[0].AnimalType: expected a resource name such as \"Cow\""},
        {{{"HeapDatas", Json::object()}}, "levels/a.json: zones[0].HeapDatas: expected an array"},
        {{{"FarmDatas", {7}}}, "levels/a.json: zones[0].FarmDatas[0]: expected an object"},
        {{{"PlantsDatas", {{{"RespawnTimer", 1e300}}}}}, "levels/a.json: zones[0].PlantsDatas[0].RespawnTimer: the number is out of range"},
        {{{"prefabRef", 3}}, "levels/a.json: zones[0].prefabRef: expected a path relative to content/, or null"},
        {{{"prefabRef", "../secret.json"}}, "levels/a.json: zones[0].prefabRef: asset reference \"../secret.json\" refused: it climbs out of the content folder"},
        {{{"prefabRef", "/etc/passwd"}}, "levels/a.json: zones[0].prefabRef: asset reference \"/etc/passwd\" refused: it is an absolute path"},
        {{{"RewardedItemsDatas", {{{"ItemId", 4}}}}}, "levels/a.json: zones[0].RewardedItemsDatas[0].ItemId: unknown field"},
    };
    for (const auto& c : cases) {
        const auto read = Read(OneLevelCatalog(), {{"levels/a.json", Json{{"zones", {c.Zone}}}}});
        // The whole list is compared, so one mistake must give exactly one line, with no follow-on
        // faults.
        EXPECT_EQ(Lines(read.Faults), std::vector<std::string>{c.Line}) << c.Zone.dump();
        // The level and its zone stay in the result despite the fault; only the bad field is
        // affected.
        ASSERT_EQ(read.Content.LevelDataChain.size(), 1u);
        const auto& zone = read.Content.LevelDataChain[0].zones.at(0);
        // Holds for every row: CoinsToUnlock is either absent or faulty, so the default of 10
        // remains. The same goes for prefabRef and its unset state below.
        EXPECT_EQ(zone.CoinsToUnlock, 10) << c.Zone.dump();
        EXPECT_FALSE(zone.prefabRef.IsSet()) << c.Zone.dump();
    }
}

TEST(ContentReaderTest, FaultsOfTheCatalogFileAndItsChain) {
    struct Case {
        Json Catalog;
        std::vector<std::string> Lines;
    };
    // The chain row has one good entry followed by three different faults, each reported under its
    // own index, which shows that reading continues past a bad entry. The last row expects no
    // faults: null is allowed for a reference, and an image path is not looked up among the
    // documents, although a level path is.
    const Case cases[] = {
        {Json::array(), {"catalog.json: (top level): expected an object"}},
        {{{"Settings", {{"SwampSettings", {{"SwampDelya", 1}}}}}}, {"catalog.json: Settings.SwampSettings.SwampDelya: unknown field"}},
        {{{"Settings", {{"FarmSettings", {{"CrystalGenerationSpawnEase", "Wobbly"}}}}}},
         {"catalog.json: Settings.FarmSettings.CrystalGenerationSpawnEase: unknown easing curve \"Wobbly\""}},
        {{{"Levels", Json::array()}}, {"catalog.json: Levels: unknown field"}},
        {{{"LevelDataChain", "levels/a.json"}}, {"catalog.json: LevelDataChain: expected an array of level files"}},
        {{{"LevelDataChain", {"levels/a.json", 2, "levels/none.json", "../up.json"}}},
         {"catalog.json: LevelDataChain[1]: expected the path of a level file",
          "catalog.json: LevelDataChain[2]: no file \"levels/none.json\"",
          "catalog.json: LevelDataChain[3]: asset reference \"../up.json\" refused: it climbs out of the content folder"}},
        {{{"UI", {{"AppleIconSprite", "images/apple.png"}, {"ChestPopupPrefabRef", nullptr}}}}, {}},
    };
    for (const auto& c : cases) {
        const auto read = Read(c.Catalog, {{"levels/a.json", Json{{"zones", Json::array()}}}});
        EXPECT_EQ(Lines(read.Faults), c.Lines) << c.Catalog.dump();
    }
}

TEST(ContentReaderTest, ALevelThatFailedToLoadIsLeftOutWithoutASecondFault) {
    // A key with an empty optional means the file is known but failed to load, and whoever tried
    // to load it reports that. A key that is absent altogether gives the "no file" fault seen in
    // the test above.
    std::map<std::string, std::optional<Json>> documents{{"levels/a.json", std::nullopt},
                                                         {"levels/b.json", Json{{"zones", Json::array()}}}};
    const auto read =
        Tidewren::ReadContentProvider(Json{{"LevelDataChain", {"levels/a.json", "levels/b.json"}}}, documents);
    EXPECT_TRUE(read.Faults.empty());
    // The failed level leaves no gap in the chain, so positions can shift: the level named second
    // ends up at index 0.
    ASSERT_EQ(read.Content.LevelDataChain.size(), 1u);
    EXPECT_EQ(read.Content.LevelDataChain[0].Reference, "levels/b.json");
}

Json ItemsLevel(int zones, int itemsPerZone) {
    // Starting from an explicit array matters when a count is 0: the list then stays an empty
    // array, where a default Json would be null.
    Json list = Json::array();
    for (int z = 0; z < zones; ++z) {
        Json items = Json::array();
        // All the items are authored alike, so only the number given by the reader can tell them
        // apart.
        for (int i = 0; i < itemsPerZone; ++i) items.push_back({{"ResourceType", "Coin"}});
        list.push_back({{"InstanceID", z + 1}, {"RewardedItemsDatas", items}});
    }
    return {{"zones", list}};
}

TEST(ContentReaderTest, RewardedItemsAreNumberedOnceAcrossTheChainAndKeepTheirIdInCopies) {
    const Json catalog = {{"LevelDataChain", {"levels/a.json", "levels/b.json", "levels/a.json"}}};
    // The chain holds 2 * 2, then 3, then 2 * 2 items, 11 in all. Ids 1 to 4 go to the first
    // level, 5 to 7 to the second and 8 to 11 to the third, although the third comes from the same
    // file as the first.
    const auto read = Read(catalog, {{"levels/a.json", ItemsLevel(2, 2)}, {"levels/b.json", ItemsLevel(1, 3)}});
    ASSERT_TRUE(read.Faults.empty());
    std::vector<std::uint32_t> ids;
    for (const auto& level : read.Content.LevelDataChain) {
        for (const auto& zone : level.zones) {
            for (const auto& item : zone.RewardedItemsDatas) ids.push_back(item.ItemId);
        }
    }
    // A level file named twice in the chain is two levels with items of their own.
    const std::vector<std::uint32_t> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(ids, expected);

    const Tidewren::LevelConfigData copy = read.Content.LevelDataChain[0];
    const auto& original = read.Content.LevelDataChain[0].zones[0].RewardedItemsDatas;
    const auto& copied = copy.zones[0].RewardedItemsDatas;
    // Copying keeps the id, so an item in a level copy can still be matched with its entry in the
    // catalog.
    EXPECT_TRUE(copied[0].IsSameItem(original[0]));
    EXPECT_FALSE(copied[0].IsSameItem(original[1]));
    // Same authored values, yet two items.
    EXPECT_FALSE(original[0].IsSameItem(original[1]));
}

TEST(ContentReaderTest, ALevelCopyIsIndependentOfTheCatalog) {
    const auto read = Read(OneLevelCatalog(), {{"levels/a.json", ItemsLevel(2, 1)}});
    ASSERT_TRUE(read.Faults.empty());
    const Tidewren::ContentProvider& catalog = read.Content;
    Tidewren::LevelConfigData copy = catalog.LevelDataChain[0];
    Tidewren::PlayerData player = catalog.PlayerData;
    // The edits go one level deeper each time: a field of a zone, then a field of an item inside a
    // zone. Removing a zone afterwards also changes the length of the copied list.
    copy.zones[0].CoinsToUnlock = 99;
    copy.zones[1].RewardedItemsDatas[0].RewardedAmount = 1;
    copy.zones.pop_back();
    player.Player.MovementSpeed = 42;
    // The catalog must still show two zones and the defaults 10, 20 and 0. If a copy shared its
    // zone or item lists with the catalog, the edits above would appear here.
    EXPECT_EQ(catalog.LevelDataChain[0].zones.size(), 2u);
    EXPECT_EQ(catalog.LevelDataChain[0].zones[0].CoinsToUnlock, 10);
    EXPECT_EQ(catalog.LevelDataChain[0].zones[1].RewardedItemsDatas[0].RewardedAmount, 20);
    EXPECT_EQ(catalog.PlayerData.Player.MovementSpeed, 0.0f);
}

}  // namespace

/*
 * Tests the content rules in two ways. The first group builds a catalog in memory that keeps the
 * rules, breaks it with a small edit and compares the complete list of fault lines, so wording,
 * number and order of the lines all count. The second group runs the check on folders: the shipped
 * content itself, or a scratch copy in which files are removed, rewritten or replaced by a link.
 * Because both start from content without faults, whatever line appears comes from the edit, which
 * is why the tests of the unchanged catalog and the shipped folder matter to the others.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/CaptureLog.h"
#include "content/AssetUses.h"
#include "content/ContentChecker.h"
#include "content/ContentFolderSupport.h"
#include "content/ContentLoading.h"
#include "content/RewardedItemRules.h"

namespace {

using Tidewren::ContentProvider;
using Tidewren::ResourceType;
using Tidewren::ZoneConfigData;

// CoinsToUnlock keeps its default. A locked zone must cost more than 0 coins, so GoodCatalog's
// locked zones rely on that default being positive.
ZoneConfigData Zone(std::uint64_t id, bool unlocked, std::vector<std::uint64_t> opens, bool last = false) {
    ZoneConfigData zone;
    zone.InstanceID = id;
    zone.Unlocked = unlocked;
    zone.LastZone = last;
    zone.OpeningZonesIds = std::move(opens);
    return zone;
}

// Two levels that keep every rule: 1 → 2 → 3 (last) with a cow farm, and a
// level of one zone that is open and last with a pig farm. Each farm's
// animal and food come from two heaps and two plants, so a case that breaks
// one still leaves the economy closed, and each first zone has a trader.
ContentProvider GoodCatalog() {
    ContentProvider c;
    auto& player = c.PlayerData.Player;
    player.MovementSpeed = 6;
    // The minimum of 4 is what the case with a maximum of 3 is measured against; the two speeds
    // may not cross.
    player.ResourceReceivingMinSpeed = 4;
    player.ResourceReceivingMaxSpeed = 20;
    // The three unit ids differ because one unit may not serve two kinds of ad.
    c.Settings.AdNetworkSettings = {.ApplovinMaxSdkKey = "key",
                                    .ApplovinBannerUnitID = "banner",
                                    .ApplovinInterstitialUnitID = "interstitial",
                                    .ApplovinRewardedUnitID = "rewarded"};
    Tidewren::LevelConfigData first;
    first.Reference = "levels/l1.json";
    first.zones = {Zone(1, true, {2}), Zone(2, false, {3}), Zone(3, false, {}, true)};
    first.zones[0].FarmDatas.push_back({.InstanceID = 100, .AnimalType = ResourceType::Cow, .FoodType = ResourceType::Apple});
    first.zones[0].HeapDatas.push_back({.AnimalType = ResourceType::Cow});
    // None is allowed for a heap. This middle heap can be given a bad kind while the cow heaps at
    // 0 and 2 stay, and heap 0 can be broken while heap 2 still gives cows, so the farm adds no
    // line of its own.
    first.zones[0].HeapDatas.push_back({.AnimalType = ResourceType::None});
    first.zones[0].HeapDatas.push_back({.AnimalType = ResourceType::Cow});
    first.zones[0].PlantsDatas.push_back({.FoodType = ResourceType::Apple});
    // The second apple plant keeps the farm fed when a case spoils the first one.
    first.zones[0].PlantsDatas.push_back({.FoodType = ResourceType::Apple});
    first.zones[0].TraderDatas.push_back({});
    // Coin and Pumpkin are both kinds that a rewarded item hands out, so the unchanged catalog
    // gives no warning either.
    first.zones[1].RewardedItemsDatas.push_back({.ResourceType = ResourceType::Coin});
    first.zones[1].RewardedItemsDatas.push_back({.ResourceType = ResourceType::Pumpkin});
    Tidewren::LevelConfigData second;
    second.Reference = "levels/l2.json";
    second.zones = {Zone(11, true, {}, true)};
    // Farm ids must differ between level files, hence 101 after the 100 of the first level; the
    // zone ids 1 to 3 and 11 follow the same rule.
    second.zones[0].FarmDatas.push_back({.InstanceID = 101, .AnimalType = ResourceType::Pig, .FoodType = ResourceType::Berry});
    second.zones[0].HeapDatas.push_back({.AnimalType = ResourceType::Pig});
    second.zones[0].PlantsDatas.push_back({.FoodType = ResourceType::Berry});
    second.zones[0].TraderDatas.push_back({});
    // The cases below reach the levels by these positions, 0 for l1.json and 1 for l2.json, and
    // expect those names in the lines.
    c.LevelDataChain = {first, second};
    return c;
}

// Checks the records alone, without a folder, so the level files named in GoodCatalog need not
// exist on disk.
std::vector<std::string> RecordFaults(const ContentProvider& content) {
    return Tidewren::FaultLines(Tidewren::CheckContentRecords(content));
}

// The baseline for the cases below: if this fails, their extra lines say nothing about the edits
// they make.
TEST(ContentCheckerTest, AGoodCatalogHasNoFault) { EXPECT_TRUE(RecordFaults(GoodCatalog()).empty()); }

// A level file may stand at several places of the chain: its zone and farm
// ids are its own, counted once. It may not follow itself (the chain loops,
// so the last level is followed by the first): the save taken as one place
// ends would open the next one's zones and farms on the next start.
TEST(ContentCheckerTest, ALevelFileMayRecurInTheChainButNeverFollowItself) {
    // Must outlive l1 and l2, which are references into its chain.
    const ContentProvider good = GoodCatalog();
    const auto& l1 = good.LevelDataChain[0];
    const auto& l2 = good.LevelDataChain[1];
    struct Case {
        const char* What;
        std::vector<Tidewren::LevelConfigData> Chain;
        std::vector<std::string> Lines;
    };
    // Each level is compared with the one before it, and the first with the last. In l1, l1, l2
    // place 1 follows its own file at place 0; in l1, l2, l1 it is place 0 that follows place 2
    // around the loop. A chain of one level also loops onto itself, but that is accepted.
    const Case cases[] = {
        {"twice, apart", {l1, l2, l1, l2}, {}},
        {"twice, in a row",
         {l1, l1, l2},
         {"catalog.json: LevelDataChain[1]: levels/l1.json follows itself in the chain: the save taken as "
          "LevelDataChain[0] ends would open its zones here"}},
        {"last and first",
         {l1, l2, l1},
         {"catalog.json: LevelDataChain[0]: levels/l1.json follows itself in the chain: the save taken as "
          "LevelDataChain[2] ends would open its zones here"}},
        {"once, alone", {l1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ContentProvider content = GoodCatalog();
        content.LevelDataChain = c.Chain;
        EXPECT_EQ(RecordFaults(content), c.Lines);
    }
    ContentProvider clash = GoodCatalog();
    clash.LevelDataChain = {l1, l2, l1, l2};
    // The new name makes this copy of l2 count as a separate file, so its farm id 101 now clashes
    // with the l2.json at place 1. The l1 at place 2 keeps its name and raises nothing.
    clash.LevelDataChain[3].Reference = "levels/l3.json";  // another file, with l2's farm
    clash.LevelDataChain[3].zones[0].InstanceID = 1;         // and l1's first zone
    EXPECT_EQ(RecordFaults(clash),
              (std::vector<std::string>{"levels/l3.json: zones[0].InstanceID: 1 is already the InstanceID of the zone "
                                        "at levels/l1.json: zones[0]",
                                        "levels/l3.json: zones[0].FarmDatas[0].InstanceID: 101 is already the "
                                        "InstanceID of the farm at levels/l2.json: zones[0].FarmDatas[0]"}))
        << "ids stay unique across level files";

    ContentProvider broken = GoodCatalog();
    // Done before the chain is doubled, so both copies of l2.json carry the same fault. Its only
    // zone opens no other, so no zone is left for the start coins to pay for, and without a trader
    // the rule is broken.
    broken.LevelDataChain[1].zones[0].TraderDatas.clear();
    // The braced list copies the levels before the assignment replaces the chain they are read
    // from.
    broken.LevelDataChain = {broken.LevelDataChain[0], broken.LevelDataChain[1], broken.LevelDataChain[0],
                             broken.LevelDataChain[1]};
    EXPECT_EQ(RecordFaults(broken),
              std::vector<std::string>{"levels/l2.json: zones: no zone that starts unlocked has a trader, and the start "
                                       "coins pay for no zone it opens: the first coin can never be earned"})
        << "a fault of a file named twice is told once";
}

TEST(ContentCheckerTest, EachBrokenRuleIsOneLineNamingFileAndField) {
    using Edit = std::function<void(ContentProvider&)>;
    // The written return type matters: without the reference the lambda would return a copy, and
    // the edits would not reach the catalog.
    auto zones = [](ContentProvider& c) -> std::vector<ZoneConfigData>& { return c.LevelDataChain[0].zones; };
    struct Case {
        const char* What;
        Edit Break;
        std::vector<std::string> Lines;
    };
    // One edit can break several rules. With id 0 on zones[2], the list of zone 2 names an id 3
    // that no longer exists, so zones[2] cannot be opened, and as it is the one marked LastZone,
    // the level cannot be finished: four lines in all. With no zone unlocked there is a single
    // line instead, without one for each zone out of reach. Opening ids are looked up within the
    // level, so 11 is unknown in l1.json although l2.json has it.
    const Case cases[] = {
        {"empty chain", [](ContentProvider& c) { c.LevelDataChain.clear(); },
         {"catalog.json: LevelDataChain: the chain holds no level"}},
        {"player cannot move", [](ContentProvider& c) { c.PlayerData.Player.MovementSpeed = 0; },
         {"catalog.json: PlayerData.Player.MovementSpeed: must be above 0, not 0"}},
        {"trail gap", [](ContentProvider& c) { c.PlayerData.Player.TrailGap = 0; },
         {"catalog.json: PlayerData.Player.TrailGap: must be at least 1, not 0"}},
        {"minimum speed", [](ContentProvider& c) { c.PlayerData.Player.ResourceReceivingMinSpeed = -1; },
         {"catalog.json: PlayerData.Player.ResourceReceivingMinSpeed: must be above 0, not -1"}},
        {"maximum below minimum", [](ContentProvider& c) { c.PlayerData.Player.ResourceReceivingMaxSpeed = 3; },
         {"catalog.json: PlayerData.Player.ResourceReceivingMaxSpeed: 3 is below ResourceReceivingMinSpeed 4"}},
        {"maximum zero",
         [](ContentProvider& c) {
             // With both at 0 the maximum is not below the minimum, so the second line is about
             // being above 0 and not about the order of the two.
             c.PlayerData.Player.ResourceReceivingMinSpeed = 0;
             c.PlayerData.Player.ResourceReceivingMaxSpeed = 0;
         },
         {"catalog.json: PlayerData.Player.ResourceReceivingMinSpeed: must be above 0, not 0",
          "catalog.json: PlayerData.Player.ResourceReceivingMaxSpeed: must be above 0, not 0"}},
        {"negative acceleration", [](ContentProvider& c) { c.PlayerData.Player.ResourceReceivingSpeedAcceleration = -0.5f; },
         {"catalog.json: PlayerData.Player.ResourceReceivingSpeedAcceleration: must not be negative, not -0.5"}},
        {"negative increase", [](ContentProvider& c) { c.PlayerData.Player.ResourceReceivingAmountIncrease = -2; },
         {"catalog.json: PlayerData.Player.ResourceReceivingAmountIncrease: must not be negative, not -2"}},
        {"zone id 0", [&](ContentProvider& c) { zones(c)[2].InstanceID = 0; },
         {"levels/l1.json: zones[2].InstanceID: must not be 0",
          "levels/l1.json: zones[1].OpeningZonesIds[0]: no zone has InstanceID 3",
          "levels/l1.json: zones[2]: no unlocked zone can ever open this zone",
          "levels/l1.json: zones: no zone marked LastZone can ever be opened"}},
        {"zone id twice in a level", [&](ContentProvider& c) { zones(c)[1].InstanceID = 1; },
         {"levels/l1.json: zones[1].InstanceID: 1 is already the InstanceID of the zone at levels/l1.json: zones[0]",
          "levels/l1.json: zones[0].OpeningZonesIds[0]: no zone has InstanceID 2",
          "levels/l1.json: zones[1]: no unlocked zone can ever open this zone",
          "levels/l1.json: zones[2]: no unlocked zone can ever open this zone",
          "levels/l1.json: zones: no zone marked LastZone can ever be opened"}},
        {"zone id twice in the chain", [](ContentProvider& c) { c.LevelDataChain[1].zones[0].InstanceID = 3; },
         {"levels/l2.json: zones[0].InstanceID: 3 is already the InstanceID of the zone at levels/l1.json: zones[2]"}},
        {"farm id 0", [&](ContentProvider& c) { zones(c)[0].FarmDatas[0].InstanceID = 0; },
         {"levels/l1.json: zones[0].FarmDatas[0].InstanceID: must not be 0"}},
        {"farm id twice in the chain", [](ContentProvider& c) { c.LevelDataChain[1].zones[0].FarmDatas[0].InstanceID = 100; },
         {"levels/l2.json: zones[0].FarmDatas[0].InstanceID: 100 is already the InstanceID of the farm at levels/l1.json: zones[0].FarmDatas[0]"}},
        {"opening a zone that is not there", [&](ContentProvider& c) { zones(c)[2].OpeningZonesIds = {77}; },
         {"levels/l1.json: zones[2].OpeningZonesIds[0]: no zone has InstanceID 77"}},
        {"opening a zone of another level", [&](ContentProvider& c) { zones(c)[0].OpeningZonesIds = {11}; },
         {"levels/l1.json: zones[0].OpeningZonesIds[0]: no zone has InstanceID 11",
          "levels/l1.json: zones[1]: no unlocked zone can ever open this zone",
          "levels/l1.json: zones[2]: no unlocked zone can ever open this zone",
          "levels/l1.json: zones: no zone marked LastZone can ever be opened"}},
        {"zone nobody opens", [&](ContentProvider& c) { zones(c).push_back(Zone(4, false, {3})); },
         {"levels/l1.json: zones[3]: no unlocked zone can ever open this zone"}},
        {"cycle of locked zones",
         [&](ContentProvider& c) {
             // Zones 4 and 5 open each other, so each one is named in a list, yet nothing on the
             // way 1, 2, 3 leads to them. Being named is not enough; a zone must be reachable from
             // an unlocked one. Zone 3 can still be opened, so no line about LastZone follows.
             zones(c).push_back(Zone(4, false, {5}));
             zones(c).push_back(Zone(5, false, {4}));
         },
         {"levels/l1.json: zones[3]: no unlocked zone can ever open this zone",
          "levels/l1.json: zones[4]: no unlocked zone can ever open this zone"}},
        {"no zone unlocked", [&](ContentProvider& c) { zones(c)[0].Unlocked = false; },
         {"levels/l1.json: zones: no zone starts unlocked"}},
        {"no last zone", [&](ContentProvider& c) { zones(c)[2].LastZone = false; },
         {"levels/l1.json: zones: no zone is marked LastZone"}},
        {"last zone out of reach",
         [&](ContentProvider& c) {
             // Moves the mark from zone 3 to a zone nobody opens. A mark then exists but is out of
             // reach, which is worded differently from a level with no mark at all.
             zones(c)[2].LastZone = false;
             zones(c).push_back(Zone(4, false, {}, true));
         },
         {"levels/l1.json: zones[3]: no unlocked zone can ever open this zone",
          "levels/l1.json: zones: no zone marked LastZone can ever be opened"}},
        {"a level without zones", [](ContentProvider& c) { c.LevelDataChain[1].zones.clear(); },
         {"levels/l2.json: zones: the level has no zone"}},
        {"free locked zone", [&](ContentProvider& c) { zones(c)[1].CoinsToUnlock = 0; },
         {"levels/l1.json: zones[1].CoinsToUnlock: a locked zone must cost more than 0 coins, not 0"}},
        {"farm animal not an animal", [&](ContentProvider& c) { zones(c)[0].FarmDatas[0].AnimalType = ResourceType::Apple; },
         {"levels/l1.json: zones[0].FarmDatas[0].AnimalType: Apple is not an animal"}},
        {"farm food not a food", [&](ContentProvider& c) { zones(c)[0].FarmDatas[0].FoodType = ResourceType::Cow; },
         {"levels/l1.json: zones[0].FarmDatas[0].FoodType: Cow is not a food"}},
        {"plant food not a food", [&](ContentProvider& c) { zones(c)[0].PlantsDatas[0].FoodType = ResourceType::None; },
         {"levels/l1.json: zones[0].PlantsDatas[0].FoodType: None is not a food"}},
        {"heap animal a block", [&](ContentProvider& c) { zones(c)[0].HeapDatas[1].AnimalType = ResourceType::Block; },
         {"levels/l1.json: zones[0].HeapDatas[1].AnimalType: Block is neither None nor an animal"}},
        {"heap animal a stray number", [&](ContentProvider& c) { zones(c)[0].HeapDatas[0].AnimalType = static_cast<ResourceType>(19); },
         {"levels/l1.json: zones[0].HeapDatas[0].AnimalType: 19 is neither None nor an animal"}},
        {"rewarded cooldown shorter than its vanishing", [&](ContentProvider& c) { zones(c)[1].RewardedItemsDatas[0].Cooldown = 3; },
         {"levels/l1.json: zones[1].RewardedItemsDatas[0].Cooldown: must be at least 4 seconds (the item vanishes 3.2 s after it opens), not 3"}},
        {"rewarded amounts negative",
         [&](ContentProvider& c) {
             // Item 1 is changed before item 0, but the lines come in the order of the items, not
             // of the edits.
             zones(c)[1].RewardedItemsDatas[1].RewardedAmount = -1;
             zones(c)[1].RewardedItemsDatas[0].BaseAmount = -5;
         },
         {"levels/l1.json: zones[1].RewardedItemsDatas[0].BaseAmount: must not be negative, not -5",
          "levels/l1.json: zones[1].RewardedItemsDatas[1].RewardedAmount: must not be negative, not -1"}},
        {"rewarded crystals make nothing, which is no fault",
         [&](ContentProvider& c) { zones(c)[1].RewardedItemsDatas[1].ResourceType = ResourceType::Crystal; }, {}},
        {"ad unit missing", [](ContentProvider& c) { c.Settings.AdNetworkSettings.ApplovinRewardedUnitID.clear(); },
         {"catalog.json: Settings.AdNetworkSettings.ApplovinRewardedUnitID: must name an ad unit"}},
        {"one ad unit for two kinds",
         [](ContentProvider& c) { c.Settings.AdNetworkSettings.ApplovinInterstitialUnitID = "banner"; },
         {"catalog.json: Settings.AdNetworkSettings.ApplovinInterstitialUnitID: \"banner\" is already the unit of "
          "ApplovinBannerUnitID"}},
        {"a level made in code is named by its place",
         [](ContentProvider& c) {
             // Without a file name the line starts with the place in the chain. The missing
             // LastZone below only provides a fault in which that name can be seen.
             c.LevelDataChain[1].Reference.clear();
             c.LevelDataChain[1].zones[0].LastZone = false;
         },
         {"LevelDataChain[1]: zones: no zone is marked LastZone"}},
    };
    for (const auto& c : cases) {
        // A fresh catalog for each case, so no edit carries over into the next.
        ContentProvider content = GoodCatalog();
        c.Break(content);
        EXPECT_EQ(RecordFaults(content), c.Lines) << c.What;
    }
}

// An item that makes nothing harms no one: the check warns, the game logs it.
TEST(ContentCheckerTest, ARewardedItemOfAKindThatMakesNothingIsAWarning) {
    ContentProvider content = GoodCatalog();
    // CheckRewardedItemKinds is separate from the fault check: the Crystal case above gives no
    // fault line, while a kind like that is reported here.
    EXPECT_TRUE(Tidewren::CheckRewardedItemKinds(content).empty());
    content.LevelDataChain[0].zones[1].RewardedItemsDatas[1].ResourceType = ResourceType::Block;
    const auto warnings = Tidewren::CheckRewardedItemKinds(content);
    // Stops the test when there is no warning, as warnings[0] is read next.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Line(),
              "levels/l1.json: zones[1].RewardedItemsDatas[1].ResourceType: no rewarded item hands out Block: it makes "
              "nothing");
}

TEST(ContentCheckerTest, AnUnlockedZoneNeedsNoPriceAndMayBeLast) {
    ContentProvider content = GoodCatalog();
    // The same price of 0 is a fault on the locked zones[1]; here the zone starts unlocked, so
    // nobody has to pay for it.
    content.LevelDataChain[0].zones[0].CoinsToUnlock = 0;
    content.LevelDataChain[0].zones[0].LastZone = true;
    // Leaves the mark on the first zone alone, so the level passes only if a zone that is open
    // from the start counts as reachable.
    content.LevelDataChain[0].zones[2].LastZone = false;
    EXPECT_TRUE(RecordFaults(content).empty());
}

TEST(ContentCheckerTest, EveryReferenceOfTheCatalogIsListedOnce) {
    const auto content = Tidewren::LoadContentFolder(Testing::ContentFolder());
    const auto uses = Tidewren::ListAssetUses(content);
    // Keyed by file and field, not by the asset, because several fields may name the same asset. A
    // pair that is already in the set makes emplace return false, which reports the field listed
    // twice.
    std::set<std::pair<std::string, std::string>> places;
    std::size_t pictures = 0;
    for (const auto& use : uses) {
        EXPECT_TRUE(places.emplace(use.File, use.Field).second) << use.File << ": " << use.Field;
        if (use.Kind == Tidewren::AssetKind::Picture) ++pictures;
    }
    // 13 icons and one picture per level.
    EXPECT_EQ(pictures, 13u + content.LevelDataChain.size());
    // Samples from the different places a reference can stand: a named group and a nested field of
    // the catalog, a zone inside a level, and the picture of a level.
    EXPECT_TRUE(places.contains({"catalog.json", "Farms.PandaFarm"}));
    EXPECT_TRUE(places.contains({"catalog.json", "PlayerData.PlayerPrefabRef"}));
    EXPECT_TRUE(places.contains({"levels/level2.json", "zones[1].prefabRef"}));
    EXPECT_TRUE(places.contains({"levels/level5.json", "NextLevelIcon"}));
}

// GoogleTest builds a new fixture for each test, so the log and the components are never shared
// between tests.
class ContentFilesTest : public ::testing::Test {
protected:
    // Must stay above Components, which is constructed from it: members are initialised in the
    // order they are declared and destroyed in reverse.
    Engine::CaptureLog Log;
    Testing::SessionComponents Components{Log};
};

TEST_F(ContentFilesTest, TheShippedContentPassesEveryRule) {
    // The registry tells the check which component types exist; a template naming another type is
    // a fault.
    const auto lines = Tidewren::CheckContent(Testing::ContentFolder(), Components.Registry);
    // Reports each fault as its own failure, so one run shows the whole list and not just that it
    // was not empty.
    for (const auto& line : lines) ADD_FAILURE() << line;
    EXPECT_TRUE(lines.empty());
}

TEST_F(ContentFilesTest, TheShippedContentFollowsTheLevelGuide) {
    const auto content = Tidewren::LoadContentFolder(Testing::ContentFolder());
    // Fatal on a mismatch, because front(), back() and the index 1 below need levels to be there.
    ASSERT_EQ(content.LevelDataChain.size(), 5u);
    const auto& first = content.LevelDataChain.front().zones;
    const auto& last = content.LevelDataChain.back().zones;
    EXPECT_GE(first.size(), 2u);
    EXPECT_LE(first.size(), 3u);
    EXPECT_GE(last.size(), 6u);
    EXPECT_LE(last.size(), 8u);
    bool milestone = false;
    // Looks through the whole second level, so the zone with this id may stand anywhere in it but
    // may not move to another level.
    for (const auto& zone : content.LevelDataChain[1].zones) milestone = milestone || zone.InstanceID == 485504266u;
    EXPECT_TRUE(milestone);
    // Starts at 1 to have a level before it. The number of zones may stay equal or grow: 2, 3, 5,
    // 5, 7 passes, while 2, 4, 3, 5, 7 fails at index 2.
    for (std::size_t i = 1; i < content.LevelDataChain.size(); ++i) {
        EXPECT_GE(content.LevelDataChain[i].zones.size(), content.LevelDataChain[i - 1].zones.size()) << i;
    }
    const auto& player = content.PlayerData.Player;
    EXPECT_GT(player.MovementSpeed, 0.0f);
    EXPECT_GE(content.Settings.TraderSettings.TradeCoef, 1.0f);
}

// Files named by the catalog, broken one at a time in a copy of the shipped
// content.
TEST_F(ContentFilesTest, BrokenFilesAreNamed) {
    // Break gets a const scratch because it changes files on disk and not the object. Lines holds
    // the beginnings of the expected lines, not necessarily their full text.
    struct Case {
        const char* What;
        std::function<void(const Testing::ScratchContent&)> Break;
        std::vector<std::string> Lines;
    };
    // A file that is missing is reported at the field that refers to it, while a file that is
    // there but wrong is reported under its own name.
    const Case cases[] = {
        {"missing template",
         [](const Testing::ScratchContent& s) { std::filesystem::remove(s.Root() / "templates/ship.json"); },
         {"catalog.json: ShipPrefabRef: no file \"templates/ship.json\""}},
        {"unknown component",
         [](const Testing::ScratchContent& s) {
             // The misspelling is the fault under test; a correct name here would be found in the
             // registry.
             s.Write("templates/trader.json", R"({"name": "Trader", "components": [{"type": "TraderVeiw"}]})");
         },
         {"templates/trader.json: components[0].type: unknown component \"TraderVeiw\""}},
        {"template with a bad field",
         [](const Testing::ScratchContent& s) { s.Write("templates/rewarded/chest.json", R"({"name": "Chest", "colour": 1})"); },
         {"templates/rewarded/chest.json: colour: unknown field"}},
        {"picture that is no PNG",
         [](const Testing::ScratchContent& s) { s.Write("images/icons/cow.png", "not a picture"); },
         {"images/icons/cow.png: (top level): not a readable PNG picture"}},
        {"unset reference",
         [](const Testing::ScratchContent& s) {
             // The ordered JSON type keeps the fields in the order of the file, so the rewritten
             // catalog differs in the edited value alone.
             auto catalog = nlohmann::ordered_json::parse(Testing::ScratchContentText(s, "catalog.json"));
             // The key stays and its value becomes JSON null, which the check takes as no asset
             // given.
             catalog["Farms"]["PandaFarm"] = nullptr;
             s.WriteJson("catalog.json", catalog);
         },
         {"catalog.json: Farms.PandaFarm: no asset given"}},
        {"missing level",
         [](const Testing::ScratchContent& s) { std::filesystem::remove(s.Root() / "levels/level3.json"); },
         {"catalog.json: LevelDataChain[2]: no file \"levels/level3.json\""}},
        {"interactive plane without its component",
         [](const Testing::ScratchContent& s) {
             const char* file = "templates/environments/level2.json";
             auto environment = nlohmann::ordered_json::parse(Testing::ScratchContentText(s, file));
             // The two indices must match the shipped environment: they pick the child named
             // InteractivePlane. Its name stays and only the components go, so if the children of
             // that template are reordered, these numbers and the expected line must change with
             // them.
             environment["children"][5]["children"][0].erase("components");
             s.WriteJson(file, environment);
         },
         {"templates/environments/level2.json: children[5].children[0].components: \"InteractivePlane\" is named as "
          "an interactive plane but has no InteractivePlane component, so it never moves"}},
        {"level that is not JSON",
         [](const Testing::ScratchContent& s) { s.Write("levels/level4.json", "{\"zones\": ["); },
         {"levels/level4.json: (top level): invalid JSON"}},
    };
    for (const auto& c : cases) {
        Testing::ScratchContent scratch("broken-files");
        // Has to come before Break, which removes or edits files of this copy.
        scratch.CopyShipped();
        c.Break(scratch);
        const auto lines = Tidewren::CheckContent(scratch.Root(), Components.Registry);
        // The sizes must agree before the loop indexes both lists. The first line found is added
        // to the message, since a wrong count alone would not tell which fault was unexpected.
        ASSERT_EQ(lines.size(), c.Lines.size()) << c.What << (lines.empty() ? "" : ": " + lines[0]);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // rfind with position 0 can only match at the very start, so this tests for a prefix.
            // Text after it, such as details about the invalid JSON, is left open.
            EXPECT_EQ(lines[i].rfind(c.Lines[i], 0), 0u) << c.What << ": " << lines[i];
        }
    }
}

// A rule that only fails on a field's default names the field as missing;
// the same value written out is named as written.
TEST_F(ContentFilesTest, AFieldLeftOutIsNamedMissing) {
    struct Case {
        const char* What;
        std::function<void(const Testing::ScratchContent&)> Change;
        std::vector<std::string> Lines;
    };
    const auto catalogWith = [](const std::function<void(nlohmann::ordered_json&)>& change) {
        // change is captured by value: the parameter refers to a temporary std::function made from
        // the caller's lambda, which is gone before the returned function runs.
        return [change](const Testing::ScratchContent& s) {
            auto catalog = nlohmann::ordered_json::parse(Testing::ScratchContentText(s, "catalog.json"));
            change(catalog);
            s.WriteJson("catalog.json", catalog);
        };
    };
    // Leaving out the whole Player gives the same single line as leaving out its speed, because
    // the defaults of its other fields keep their rules. Writing 0 breaks the same rule as the
    // missing field, but the line then quotes the value instead of saying missing.
    const Case cases[] = {
        {"speed left out", catalogWith([](auto& c) { c["PlayerData"]["Player"].erase("MovementSpeed"); }),
         {"catalog.json: PlayerData.Player.MovementSpeed: missing (must be above 0)"}},
        {"player left out", catalogWith([](auto& c) { c["PlayerData"].erase("Player"); }),
         {"catalog.json: PlayerData.Player.MovementSpeed: missing (must be above 0)"}},
        {"speed written as 0", catalogWith([](auto& c) { c["PlayerData"]["Player"]["MovementSpeed"] = 0; }),
         {"catalog.json: PlayerData.Player.MovementSpeed: must be above 0, not 0"}},
        {"farm id left out",
         [](const Testing::ScratchContent& s) {
             // Works on a level file, so it repeats the parse, change and write steps that
             // catalogWith offers for the catalog only.
             auto level = nlohmann::ordered_json::parse(Testing::ScratchContentText(s, "levels/level1.json"));
             level["zones"][0]["FarmDatas"][0].erase("InstanceID");
             s.WriteJson("levels/level1.json", level);
         },
         {"levels/level1.json: zones[0].FarmDatas[0].InstanceID: missing (must not be 0)"}},
    };
    for (const auto& c : cases) {
        Testing::ScratchContent scratch("left-out");
        scratch.CopyShipped();
        c.Change(scratch);
        // Compares the complete lines, unlike the prefixes above, so any further fault caused by
        // the missing field would fail the case.
        EXPECT_EQ(Tidewren::CheckContent(scratch.Root(), Components.Registry), c.Lines) << c.What;
    }
}

TEST_F(ContentFilesTest, AFolderWithoutACatalogIsOneFault) {
    // Nothing is copied in, so the folder holds no catalog. The check must stop at that one fault
    // and not add others for what the catalog would have named.
    Testing::ScratchContent scratch("empty");
    const auto lines = Tidewren::CheckContent(scratch.Root(), Components.Registry);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("catalog.json: (top level): no catalog in ", 0), 0u) << lines[0];
}

TEST_F(ContentFilesTest, ALinkLeadingOutOfTheFolderIsRefused) {
    Testing::ScratchContent outside("outside");
    // A well-formed template, so the refusal can only come from where the link leads and not from
    // what the file holds.
    outside.Write("ship.json", R"({"name": "Ship"})");
    Testing::ScratchContent scratch("linked");
    scratch.CopyShipped();
    // The shipped file has to go first, since create_symlink fails when the path already exists.
    std::filesystem::remove(scratch.Root() / "templates/ship.json");
    std::filesystem::create_symlink(outside.Root() / "ship.json", scratch.Root() / "templates/ship.json");
    const auto lines = Tidewren::CheckContent(scratch.Root(), Components.Registry);
    // The refused link is reported once, at the catalog field that names it, with no second fault
    // for the template itself.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "catalog.json: ShipPrefabRef: asset reference \"templates/ship.json\" refused: it leads outside "
                        "the content folder through a link");
}

}  // namespace

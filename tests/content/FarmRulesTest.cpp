/*
 * Runs the farm checks over a small catalog built in memory and compares the fault lines they
 * give. The cases start from a new Catalog(), which has no fault, edit it a little and hand it to
 * Faults, so a line that comes back is the work of the edit. One group pins the exact text of the
 * lines, another which zones count as a source of animals and food, and the last which faults stay
 * unreported. Edits find zones by index while zones open each other by id: index 3 holds zone 4.
 * Reordering the zones in Catalog() would therefore change what the cases mean.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/FarmRules.h"

namespace {

using Tidewren::ContentProvider;
using Tidewren::ResourceType;
using Tidewren::ZoneConfigData;

// `opens` holds zone ids, not indexes: the {2, 3} given to zone 1 below means the zones at indexes
// 1 and 2.
ZoneConfigData Zone(std::uint64_t id, bool unlocked, std::vector<std::uint64_t> opens) {
    ZoneConfigData zone;
    zone.InstanceID = id;
    zone.Unlocked = unlocked;
    zone.OpeningZonesIds = std::move(opens);
    return zone;
}

void Heap(ZoneConfigData& zone, ResourceType animal) {
    zone.HeapDatas.push_back({.AnimalType = animal});
}
void Plant(ZoneConfigData& zone, ResourceType food) {
    zone.PlantsDatas.push_back({.FoodType = food});
}
// Sets neither MaxCrystalsAmount nor BlocksCost. The catalog is free of faults only while the
// defaults of both are above 0.
void Farm(ZoneConfigData& zone, std::uint64_t id, ResourceType animal, ResourceType food) {
    zone.FarmDatas.push_back({.InstanceID = id, .AnimalType = animal, .FoodType = food});
}

// One level: 1 (open) → 2 → 4, and 1 → 3 → 4, 4 → 5. Its farm in zone 4
// keeps cows fed apples; the cows come from zone 2 and the apples from
// zone 3, each on a way to zone 4.
ContentProvider Catalog() {
    ContentProvider c;
    Tidewren::LevelConfigData level;
    level.Reference = "levels/l1.json";
    level.zones = {Zone(1, true, {2, 3}), Zone(2, false, {4}), Zone(3, false, {4}), Zone(4, false, {5}),
                   Zone(5, false, {})};
    // A heap of no animal, in a zone open from the start. It has to give no fault itself, and it
    // must not pass for a source of cows: the cases that take the cow heap away still expect a
    // fault.
    Heap(level.zones[0], ResourceType::None);
    Heap(level.zones[1], ResourceType::Cow);
    Plant(level.zones[2], ResourceType::Apple);
    Farm(level.zones[3], 100, ResourceType::Cow, ResourceType::Apple);
    c.LevelDataChain = {level};
    return c;
}

std::vector<std::string> Faults(const ContentProvider& content) {
    return Tidewren::FaultLines(Tidewren::CheckFarmRecords(content));
}

// The baseline for the tests below. If this one fails, look here first, as their expected lines
// assume a catalog that adds none of its own.
TEST(FarmRulesTest, AClosedEconomyHasNoFault) {
    EXPECT_TRUE(Faults(Catalog()).empty());
}

TEST(FarmRulesTest, EachBrokenRuleNamesFileAndField) {
    using Edit = std::function<void(ContentProvider&)>;
    // The return type is spelled out because plain `auto` would give back a copy of the zones, and
    // the edits would be lost with it.
    auto zones = [](ContentProvider& c) -> std::vector<ZoneConfigData>& { return c.LevelDataChain[0].zones; };
    auto farm = [&](ContentProvider& c) -> Tidewren::FarmConfigData& { return zones(c)[3].FarmDatas[0]; };
    const std::string at = "levels/l1.json: zones[3].FarmDatas[0].";
    // The settings belong to the whole catalog, so their faults are named under catalog.json and
    // not under a level file.
    const std::string settings = "catalog.json: Settings.FarmSettings.";
    const std::string noCow =
        at + "AnimalType: no heap gives Cow in the farm's zone or a zone open before it";
    const std::string noApple =
        at + "FoodType: no plant bears Apple in the farm's zone or a zone open before it";
    struct Case {
        const char* What;
        Edit Break;
        // Compared as a whole, so the number of lines and their order count too. An edit that
        // broke a second rule by accident would fail its case.
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"no crystals",
         [&](ContentProvider& c) { farm(c).MaxCrystalsAmount = 0; },
         {at + "MaxCrystalsAmount: must be above 0, not 0"}},
        {"negative cost",
         [&](ContentProvider& c) { farm(c).BlocksCost = -3; },
         {at + "BlocksCost: must be above 0, not -3"}},
        {"free farm",
         [&](ContentProvider& c) { farm(c).BlocksCost = 0; },
         {at + "BlocksCost: must be above 0, not 0"}},
        {"no delay",
         [](ContentProvider& c) { c.Settings.FarmSettings.CrystalGenerateDelayTimer = 0; },
         {settings + "CrystalGenerateDelayTimer: must be above 0, not 0"}},
        {"generating coefficient",
         [](ContentProvider& c) { c.Settings.FarmSettings.CrystalGeneratingCoef = -1; },
         {settings + "CrystalGeneratingCoef: must be above 0, not -1"}},
        {"every animal coefficient",
         [](ContentProvider& c) {
             auto& s = c.Settings.FarmSettings;
             // One chained assignment clears nine coefficients. Nine lines are expected in return,
             // so the check must go on after its first fault.
             s.CowCrystalCoef = s.FoxCrystalCoef = s.RabbitCrystalCoef = s.ChickenCrystalCoef =
                 s.PigCrystalCoef = s.DogCrystalCoef = s.CatCrystalCoef = s.PandaCrystalCoef =
                     s.CoalaCrystalCoef = 0;
         },
         {settings + "CowCrystalCoef: must be above 0, not 0",
          settings + "FoxCrystalCoef: must be above 0, not 0",
          settings + "RabbitCrystalCoef: must be above 0, not 0",
          settings + "ChickenCrystalCoef: must be above 0, not 0",
          settings + "PigCrystalCoef: must be above 0, not 0",
          settings + "DogCrystalCoef: must be above 0, not 0",
          settings + "CatCrystalCoef: must be above 0, not 0",
          settings + "PandaCrystalCoef: must be above 0, not 0",
          settings + "CoalaCrystalCoef: must be above 0, not 0"}},
        {"the animals' heap opens after the farm",
         [&](ContentProvider& c) {
             // The cow heap moves from zone 2 to zone 5, which only zone 4 opens. The apples stay
             // in zone 3, so just the animal line is expected.
             zones(c)[1].HeapDatas.clear();
             Heap(zones(c)[4], ResourceType::Cow);
         },
         {noCow}},
        {"the food grows on a tree of another kind",
         [&](ContentProvider& c) { zones(c)[2].PlantsDatas[0].FoodType = ResourceType::Orange; },
         {noApple}},
        {"a rewarded animal is no heap",
         [&](ContentProvider& c) {
             // Zone 2 still opens before the farm and still hands out a cow, but as a reward. Only
             // heaps count as a source of animals.
             zones(c)[1].HeapDatas.clear();
             zones(c)[1].RewardedItemsDatas.push_back({.ResourceType = ResourceType::Cow});
         },
         {noCow}},
        {"animal and food in another level",
         [&](ContentProvider& c) {
             // The second level has both sources in an unlocked zone, and the farm in the first
             // level is still at fault: sources are looked for within the farm's own level.
             Tidewren::LevelConfigData other;
             other.Reference = "levels/l2.json";
             other.zones = {Zone(11, true, {})};
             Heap(other.zones[0], ResourceType::Pig);
             Plant(other.zones[0], ResourceType::Berry);
             c.LevelDataChain.push_back(other);
             // farm(c) is looked up again after the push_back, which may move the levels in
             // memory. A reference taken before it could dangle.
             farm(c).AnimalType = ResourceType::Pig;
             farm(c).FoodType = ResourceType::Berry;
         },
         {at + "AnimalType: no heap gives Pig in the farm's zone or a zone open before it",
          at + "FoodType: no plant bears Berry in the farm's zone or a zone open before it"}},
        {"a farm in a level file given by position",
         [&](ContentProvider& c) {
             // Without a Reference the level is named by its place in the chain, so the line
             // starts with LevelDataChain[0].
             c.LevelDataChain[0].Reference.clear();
             farm(c).MaxCrystalsAmount = -1;
         },
         {"LevelDataChain[0]: zones[3].FarmDatas[0].MaxCrystalsAmount: must be above 0, not -1"}},
    };
    for (const Case& c : cases) {
        // A new catalog for each case keeps one edit from reaching the next.
        ContentProvider content = Catalog();
        c.Break(content);
        EXPECT_EQ(Faults(content), c.Lines) << c.What;
    }
}

// What counts as open before the farm's zone.
TEST(FarmRulesTest, SourcesOpenBeforeTheFarmsZoneCount) {
    using Edit = std::function<void(ContentProvider&)>;
    auto zones = [](ContentProvider& c) -> std::vector<ZoneConfigData>& { return c.LevelDataChain[0].zones; };
    // `to` is an index. The old sources are cleared before the new ones are added, so that moving
    // to index 1 does not wipe the heap just placed there. Cows and apples end up in the same
    // zone, and that zone alone decides the outcome.
    const auto moveAll = [&](ContentProvider& c, std::size_t to) {
        zones(c)[1].HeapDatas.clear();
        zones(c)[2].PlantsDatas.clear();
        Heap(zones(c)[to], ResourceType::Cow);
        Plant(zones(c)[to], ResourceType::Apple);
    };
    struct Case {
        const char* What;
        Edit Arrange;
        bool Closed;
    };
    // Index 1 is zone 2. Zone 4 could also open through zone 3, without zone 2, yet sources in
    // zone 2 count because it leads to the farm.
    const Case cases[] = {
        {"in the farm's own zone", [&](ContentProvider& c) { moveAll(c, 3); }, true},
        {"in the zone that starts unlocked", [&](ContentProvider& c) { moveAll(c, 0); }, true},
        {"on one of two ways to the farm", [&](ContentProvider& c) { moveAll(c, 1); }, true},
        {"only in the zone the farm's zone opens", [&](ContentProvider& c) { moveAll(c, 4); }, false},
        {"in a second unlocked zone that leads nowhere",
         [&](ContentProvider& c) {
             // The zone has to be added first, as index 5 does not exist until then.
             zones(c).push_back(Zone(6, true, {}));
             moveAll(c, 5);
         },
         true},
        {"in a zone opened only after the farm's, which leads back into it",
         [&](ContentProvider& c) {
             // Makes a loop, 4 → 5 → 4. Zone 5 now opens the farm's zone but can itself be reached
             // only through it, so its sources come too late.
             zones(c)[4].OpeningZonesIds = {4};
             moveAll(c, 4);
         },
         false},
        {"in a locked zone off the way to the farm",
         [&](ContentProvider& c) {
             // Zone 1 opens zone 6 directly, but zone 6 leads nowhere. The farm can be reached
             // without it, so its sources do not count, unlike those of an unlocked dead end.
             zones(c)[0].OpeningZonesIds.push_back(6);
             zones(c).push_back(Zone(6, false, {}));
             moveAll(c, 5);
         },
         false},
    };
    for (const Case& c : cases) {
        ContentProvider content = Catalog();
        c.Arrange(content);
        EXPECT_EQ(Faults(content).empty(), c.Closed) << c.What;
    }
}

// Faults other rules report are not repeated here: a farm no zone can
// reach (the zone graph's), an animal or food of the wrong kind (the
// resource types').
TEST(FarmRulesTest, FaultsOfOtherRulesAreNotRepeated) {
    // With both lists cleared nothing opens zone 4, so no zone comes before the farm. The missing
    // sources must not be reported on top of that.
    ContentProvider unreachable = Catalog();
    unreachable.LevelDataChain[0].zones[1].OpeningZonesIds.clear();
    unreachable.LevelDataChain[0].zones[2].OpeningZonesIds.clear();
    EXPECT_TRUE(Faults(unreachable).empty());
    ContentProvider wrongKinds = Catalog();
    // Animal and food are swapped: no heap gives Apple and no plant bears Cow, yet neither line
    // may appear.
    wrongKinds.LevelDataChain[0].zones[3].FarmDatas[0].AnimalType = ResourceType::Apple;
    wrongKinds.LevelDataChain[0].zones[3].FarmDatas[0].FoodType = ResourceType::Cow;
    EXPECT_TRUE(Faults(wrongKinds).empty());
}

}  // namespace

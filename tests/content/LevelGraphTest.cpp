/*
 * Builds levels from short zone outlines and checks what LevelGraph works out from them: the
 * rounds in which zones open, which zones can be reached, who opens whom, and what is open by the
 * time a target zone is. Outlines link zones by id, while the graph answers with indexes into the
 * level's zones, so a zone with id 3 in third place comes back as 2. The last test covers the name
 * a level goes by in messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/LevelFileName.h"
#include "content/LevelGraph.h"

namespace {

using ZoneList = std::vector<std::size_t>;

struct ZoneOutline {
    std::uint64_t Id;
    bool Unlocked;
    std::vector<std::uint64_t> Opens;
};

Tidewren::LevelConfigData Level(const std::vector<ZoneOutline>& outlines) {
    Tidewren::LevelConfigData level;
    for (const ZoneOutline& outline : outlines) {
        Tidewren::ZoneConfigData zone;
        zone.InstanceID = outline.Id;
        zone.Unlocked = outline.Unlocked;
        zone.OpeningZonesIds = outline.Opens;
        level.zones.push_back(zone);
    }
    return level;
}

TEST(LevelGraphTest, RoundsGoThroughTheZonesInBuildingOrderUntilNoneIsLeftToOpen) {
    struct Case {
        const char* What;
        std::vector<ZoneOutline> Zones;
        // Indexes again. The first round holds the zones that start unlocked, each later one the
        // zones opened during one pass over the level.
        std::vector<ZoneList> Rounds;
        std::vector<bool> Reachable;
    };
    // In the chain, the second pass opens zone 2 and then meets zone 3, already openable, so both
    // share a round: {1, 2}. With 1 → 3 → 2 the pass meets zone 2 while zone 3 is still shut, so
    // zone 2 waits for the next round. When no zone starts unlocked there is still one round, an
    // empty one.
    const Case cases[] = {
        {"a chain opens in one round", {{1, true, {2}}, {2, false, {3}}, {3, false, {}}}, {{0}, {1, 2}},
         {true, true, true}},
        {"a branching graph", {{1, true, {2, 3}}, {2, false, {4}}, {3, false, {5}}, {4, false, {}}, {5, false, {}}},
         {{0}, {1, 2, 3, 4}}, {true, true, true, true, true}},
        {"a zone that opens one built before it takes a round more",
         {{1, true, {3}}, {2, false, {}}, {3, false, {2}}}, {{0}, {2}, {1}}, {true, true, true}},
        {"a zone nothing opens", {{1, true, {2}}, {2, false, {}}, {3, false, {1}}}, {{0}, {1}}, {true, true, false}},
        {"no zone starts unlocked", {{1, false, {2}}, {2, false, {}}}, {{}}, {false, false}},
        {"two zones start unlocked", {{1, false, {}}, {2, true, {1}}, {3, true, {}}}, {{1, 2}, {0}},
         {true, true, true}},
        {"an unknown id and a zone that opens itself", {{1, true, {77, 2}}, {2, false, {2}}}, {{0}, {1}},
         {true, true}},
        {"of two zones with one id the first is opened", {{1, true, {5}}, {5, false, {}}, {5, false, {}}},
         {{0}, {1}}, {true, true, false}},
    };
    for (const Case& c : cases) {
        const Tidewren::LevelGraph graph(Level(c.Zones), 0);
        EXPECT_EQ(graph.OpeningRounds(), c.Rounds) << c.What;
        EXPECT_EQ(graph.Reachable(), c.Reachable) << c.What;
    }
}

TEST(LevelGraphTest, AZoneOpenedByTwoZonesListsBoth) {
    const Tidewren::LevelGraph graph(Level({{1, true, {2, 3}}, {2, false, {4}}, {3, false, {4}}, {4, false, {}}}), 0);
    // Index 3 is zone 4, opened by zones 2 and 3 at indexes 1 and 2.
    EXPECT_EQ(graph.OpenedBy(3), (ZoneList{1, 2}));
    EXPECT_EQ(graph.Opens(0), (ZoneList{1, 2}));
    EXPECT_TRUE(graph.OpenedBy(0).empty());
}

TEST(LevelGraphTest, OpenByHoldsTheZonesOnTheWayToTheTarget) {
    struct Case {
        const char* What;
        std::vector<ZoneOutline> Zones;
        std::size_t Target;
        ZoneList Open;
    };
    // 1 → 2 → 4 and 1 → 3 → 5: the branches are each other's future.
    const std::vector<ZoneOutline> branches = {
        {1, true, {2, 3}}, {2, false, {4}}, {3, false, {5}}, {4, false, {}}, {5, false, {}}};
    // The target is part of its own list, unless it can never open: then the list is empty. In the
    // case where zones 2 and 3 open each other, zone 3 is left out because it can be reached only
    // through the target. A zone that starts unlocked is listed even when it leads nowhere.
    const Case cases[] = {
        {"a zone that starts unlocked", branches, 0, {0}},
        {"the end of one branch leaves out the other", branches, 3, {0, 1, 3}},
        {"two ways that meet both lead there",
         {{1, true, {2, 3}}, {2, false, {4}}, {3, false, {4}}, {4, false, {5}}, {5, false, {}}}, 3, {0, 1, 2, 3}},
        {"a zone only the target opens comes after it", {{1, true, {2}}, {2, false, {3}}, {3, false, {2}}}, 1, {0, 1}},
        {"a zone nothing opens", {{1, true, {}}, {2, false, {}}}, 1, {}},
        {"every zone that starts unlocked", {{1, true, {}}, {2, true, {3}}, {3, false, {}}}, 2, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        const Tidewren::LevelGraph graph(Level(c.Zones), 0);
        EXPECT_EQ(graph.OpenBy(c.Target), c.Open) << c.What;
    }
}

TEST(LevelGraphTest, ALevelIsNamedByItsFileOrItsPlaceInTheChain) {
    Tidewren::LevelConfigData level;
    EXPECT_EQ(Tidewren::LevelFileName(level, 3), "LevelDataChain[3]");
    EXPECT_EQ(Tidewren::LevelGraph(level, 3).File(), "LevelDataChain[3]");
    // Once the level has a Reference, the position passed in no longer matters.
    level.Reference = "levels/level2.json";
    EXPECT_EQ(Tidewren::LevelFileName(level, 3), "levels/level2.json");
    EXPECT_EQ(Tidewren::LevelGraph(level, 3).File(), "levels/level2.json");
}

}  // namespace

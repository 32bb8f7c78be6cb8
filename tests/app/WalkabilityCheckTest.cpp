#include <gtest/gtest.h>

#include "app/WalkabilityCheck.h"
#include "engine/core/CaptureLog.h"
#include "content/ContentFolderSupport.h"
#include "content/ContentLoading.h"

namespace {

struct Case {
    const char* What;
    // Changes level 1 of a copy of the shipped content.
    void (*Change)(nlohmann::ordered_json& level);
    std::vector<std::string> Faults;
};

void Nothing(nlohmann::ordered_json&) {}
// The sand zone's pad in the middle of its own fences.
void ReceiverInsideTheFence(nlohmann::ordered_json& level) {
    level["zones"][2]["CoinReceiverLocalPosition"] = {0.0, 0.0, 0.0};
}
// The ship out on the water, beyond the level's border.
void ShipOnTheWater(nlohmann::ordered_json& level) { level["ShipConfigData"]["Position"] = {8.0, 0.0, 40.0}; }

// The first farm against the level's west border: the crystals of its
// left strip would land beyond it.
void FarmAgainstTheBorder(nlohmann::ordered_json& level) {
    level["zones"][0]["FarmDatas"][0]["LocalPosition"] = {-12.0, 0.0, -5.0};
}

TEST(WalkabilityCheckTest, EveryReceiverTheShipAndEveryCrystalSpotMustBeWithinReach) {
    const Case cases[] = {
        {"the shipped level", Nothing, {}},
        {"a receiver behind its fence", ReceiverInsideTheFence,
         {"levels/level1.json: zones[2]: the coin receiver of zone 110003 cannot be reached once the zones before it "
          "are open"}},
        {"a ship out of reach", ShipOnTheWater,
         {"levels/level1.json: ShipConfigData.Position: the ship cannot be reached once the last zone is open"}},
        {"crystals beyond the border", FarmAgainstTheBorder,
         {"levels/level1.json: zones[0].FarmDatas[0]: crystals of farm 200001 may land where the player cannot walk "
          "(near -14.800000, -6.500000)"}},
    };
    for (const Case& c : cases) {
        Testing::ScratchContent scratch("walkability");
        scratch.CopyShipped();
        auto level = nlohmann::ordered_json::parse(Testing::ScratchContentText(scratch, "levels/level1.json"));
        c.Change(level);
        scratch.WriteJson("levels/level1.json", level);
        Engine::CaptureLog log;
        Testing::SessionComponents components(log);
        const auto faults =
            Heapfield::CheckWalkability(scratch.Root(), Tidewren::LoadContentFolder(scratch.Root()), components.Registry);
        EXPECT_EQ(faults, c.Faults) << c.What;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/ContentFiles.h"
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

// Every zone template of the copy calls its locking collider "Gate" and its
// unlocked view "Inside", and tells its ZoneView so.
void RenameZoneParts(const Testing::ScratchContent& scratch) {
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Root() / "templates/zones")) {
        const std::string reference = "templates/zones/" + entry.path().filename().string();
        auto zone = nlohmann::ordered_json::parse(Testing::ScratchContentText(scratch, reference));
        for (auto& child : zone["children"]) {
            if (child["name"] == "Lock") child["name"] = "Gate";
            if (child["name"] == "Unlocked") child["name"] = "Inside";
        }
        for (auto& component : zone["components"]) {
            if (component["type"] == "ZoneView") component["parameters"] = {{"lockingCollider", "Gate"}, {"unlockedView", "Inside"}};
        }
        scratch.WriteJson(reference, zone);
    }
}

std::vector<std::string> WalkFaults(const Testing::ScratchContent& scratch) {
    Engine::CaptureLog log;
    Testing::SessionComponents components(log);
    return Heapfield::CheckWalkability(*Engine::OpenContentFolder(scratch.Root()),
                                       Tidewren::LoadContentFolder(scratch.Root()), components.Registry);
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
        EXPECT_EQ(WalkFaults(scratch), c.Faults) << c.What;
    }
}

// The farms stand in the unlocked view and their crystals land where the
// locking collider stood: both parts are found by the template's names.
TEST(WalkabilityCheckTest, ZonePartsGoByTheNamesTheirTemplateGives) {
    const Case cases[] = {
        {"renamed parts", Nothing, {}},
        {"renamed parts and crystals beyond the border", FarmAgainstTheBorder,
         {"levels/level1.json: zones[0].FarmDatas[0]: crystals of farm 200001 may land where the player cannot walk "
          "(near -14.800000, -6.500000)"}},
    };
    for (const Case& c : cases) {
        Testing::ScratchContent scratch("walkability-renamed");
        scratch.CopyShipped();
        RenameZoneParts(scratch);
        auto level = nlohmann::ordered_json::parse(Testing::ScratchContentText(scratch, "levels/level1.json"));
        c.Change(level);
        scratch.WriteJson("levels/level1.json", level);
        EXPECT_EQ(WalkFaults(scratch), c.Faults) << c.What;
    }
}

}  // namespace

/*
 * Tests the warning for heaps and plants that respawn before their burst of pieces has ended. The
 * fixture writes small composition files into a fresh folder and points an in-memory catalog at
 * them; Warnings then opens that folder and runs the timing check on both. A test sets the respawn
 * times of the one zone and compares the warning lines. The piece counts come from the files, the
 * timings from the catalog.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ContentFiles.h"
#include "engine/scene/ComponentRegistry.h"
#include "content/SwampTimingRules.h"
#include "support/TestFolder.h"

namespace {

using Tidewren::ResourceType;

// A level of one zone, a heap composition of four pieces and a berry one of
// six, on settings whose bursts are easy to add up.
class SwampTimingRulesTest : public ::testing::Test {
protected:
    SwampTimingRulesTest() {
        std::filesystem::create_directories(Root / "c");
        Write("c/blocks.json", 4);
        Write("c/berries.json", 6);
        Content.Heaps.HeapCompositionPrefab.Path = "c/blocks.json";
        Content.Food.BerryCompositionPrefab.Path = "c/berries.json";
        // These values are exact in binary floating point, and so are the sums 5.5, 3 and 2, which
        // lets the "equal" case test true equality without a tolerance. The 9 s berry delay is a
        // trap: counting it would make the berry burst 11 s and the 2.1 s plants would be warned
        // of.
        Content.Settings.SwampSettings = {.SwampInterval = 0.5f, .FinalSwampDelay = 2.0f, .SwampDuration = 1.0f};
        Content.Settings.BerrySwampSettings = {.SwampInterval = 0.25f, .FinalSwampDelay = 9.0f, .SwampDuration = 0.5f};
        Content.LevelDataChain.resize(1);
        Content.LevelDataChain[0].Reference = "levels/one.json";
        Content.LevelDataChain[0].zones.resize(1);
    }
    void Write(const std::string& name, int pieces) {
        std::string children;
        // The comma goes before each piece but the first, so two pieces give
        // {"name":"P0"},{"name":"P1"}.
        for (int i = 0; i < pieces; ++i) children += std::string(i ? "," : "") + R"({"name":"P)" + std::to_string(i) + "\"}";
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // check reads it.
        std::ofstream(Root / name) << R"({"name":"C","children":[)" << children << "]}";
    }
    Tidewren::ZoneConfigData& Zone() { return Content.LevelDataChain[0].zones[0]; }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        const auto files = Engine::OpenContentFolder(Root);
        for (const auto& warning : Tidewren::CheckSwampTimings(Content, *files, Registry)) lines.push_back(warning.Line());
        return lines;
    }

    std::filesystem::path Root = Testing::FreshTestFolder("swamp-timing");
    Engine::ComponentRegistry Registry;
    Tidewren::ContentProvider Content;
};

TEST_F(SwampTimingRulesTest, ARespawnNotLongerThanItsBurstIsWarnedOf) {
    // A heap with an animal: 1 + 0.5 × (4 + 1) + 2 = 5.5 s; without: 1 + 0.5 × 4 = 3 s.
    // Berries: 0.5 + 0.25 × 6 = 2 s, without the final delay.
    const struct {
        const char* Name;
        Tidewren::HeapConfigData Heap;
        Tidewren::PlantConfigData Plant;
        std::vector<std::string> Expected;
    } cases[] = {
        {"both longer", {.RespawnTime = 5.6f, .AnimalType = ResourceType::Cow},
         {.FoodType = ResourceType::Berry, .RespawnTimer = 2.1f}, {}},
        {"a heap of blocks only needs less", {.RespawnTime = 3.5f, .AnimalType = ResourceType::None},
         {.FoodType = ResourceType::Berry, .RespawnTimer = 2.1f}, {}},
        {"equal is not longer", {.RespawnTime = 5.5f, .AnimalType = ResourceType::Cow},
         {.FoodType = ResourceType::Berry, .RespawnTimer = 2.0f},
         {"levels/one.json: zones[0].HeapDatas[0].RespawnTime: 5.50 s is not longer than the burst (5.50 s): it "
          "grows back while its pieces are still flying",
          "levels/one.json: zones[0].PlantsDatas[0].RespawnTimer: 2.00 s is not longer than the burst (2.00 s): it "
          "grows back while its pieces are still flying"}},
    };
    // The 3.5 s heap lies between the two burst lengths, above 3 s without an animal and below 5.5
    // s with one, so it passes only if the animal's extra piece and the final delay are left out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Assignment replaces the previous case's lists, so both records stay at index 0, as the
        // expected lines name them.
        Zone().HeapDatas = {c.Heap};
        Zone().PlantsDatas = {c.Plant};
        EXPECT_EQ(Warnings(), c.Expected);
    }
}

TEST_F(SwampTimingRulesTest, ACompositionThatCannotBeReadIsLeftToTheFileRules) {
    Content.Heaps.HeapCompositionPrefab.Path = "c/missing.json";
    // At 0.1 s the heap is shorter than the 1 s duration alone, so a burst computed with no pieces
    // would still bring a warning; silence shows that the check was skipped.
    Zone().HeapDatas = {{.RespawnTime = 0.1f}};
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "level/zone/ZoneFixture.h"

namespace {

using Tidewren::ResourceType;

// What a zone builds under its open view, from the shipped heap and plant.
class ZoneContentsTest : public Testing::ZoneFixture {
protected:
    ZoneContentsTest() {
        Level.HeapPrefabRef.Path = "templates/heaps/heap.json";
        Content.Heaps.HeapCompositionPrefab.Path = "templates/heaps/heap_composition.json";
        Content.Plants.ApplePlant.Path = "templates/plants/apple_tree.json";
        Content.Food.AppleCompositionPrefab.Path = "templates/food/apple_composition.json";
        Content.Farms.CowFarm.Path = "templates/farms/cow_farm.json";
        Content.TraderPrefabRef.Path = "templates/trader.json";
        for (const char* file : {"templates/heaps/heap.json", "templates/heaps/heap_composition.json",
                                 "templates/plants/apple_tree.json", "templates/food/apple_composition.json",
                                 "templates/farms/cow_farm.json", "templates/trader.json"}) {
            Ship(file);
        }
    }
};

TEST_F(ZoneContentsTest, AClosedZoneHoldsItsContentsInOrderUnderItsHiddenOpenView) {
    auto& record = Record(1, false);
    record.TraderDatas = {{.InstanceID = 15}};
    record.PlantsDatas = {{.InstanceID = 13, .LocalPosition = {3.0f, 0.0f, 2.0f}, .FoodType = ResourceType::Apple}};
    record.FarmDatas = {{.InstanceID = 14, .AnimalType = ResourceType::Cow, .FoodType = ResourceType::Apple}};
    record.HeapDatas = {{.InstanceID = 11, .LocalPosition = {-3.0f, 0.0f, 0.0f}}, {.InstanceID = 12}};
    auto& zone = MakeZone(record);
    ASSERT_EQ(zone.Heaps().size(), 2u);
    ASSERT_EQ(zone.Plants().size(), 1u);
    ASSERT_EQ(zone.Farms().size(), 1u);
    ASSERT_EQ(zone.Traders().size(), 1u);
    std::vector<std::string> made;
    const Engine::SceneObject& inside = zone.View()->UnlockedViewTransform();
    for (std::size_t i = 0; i < inside.ChildCount(); ++i) made.push_back(inside.Child(i).Name());
    ASSERT_GE(made.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(made.end() - 5, made.end()),
              (std::vector<std::string>{"Heap", "Heap", "Farm_14", "AppleTree", "Trader_15"}))
        << "heaps, farms, plants, traders, whatever the order of the records";
    EXPECT_EQ(HeapsSaveDataProviders.Count(), 2u);
    Engine::SceneObject& open = zone.View()->UnlockedViewTransform();
    EXPECT_EQ(zone.Heaps()[0]->View()->Object().Parent(), &open);
    EXPECT_EQ(zone.Plants()[0]->View()->Object().Parent(), &open);
    EXPECT_EQ(zone.Plants()[0]->View()->Object().Position(), record.Position + glm::vec3(3.0f, 0.0f, 2.0f));
    EXPECT_FALSE(open.IsActiveInHierarchy()) << "shown once the zone opens";
}

// Bad types are refused by the content check; should one reach the game,
// that one object is left out with a logged error and the zone goes on.
TEST_F(ZoneContentsTest, AContentRecordOfTheWrongTypeIsLeftOutAndTheRestIsBuilt) {
    auto& record = Record(1, true);
    record.HeapDatas = {{.InstanceID = 21, .AnimalType = ResourceType::Apple}, {.InstanceID = 22}};
    record.PlantsDatas = {{.InstanceID = 23, .FoodType = ResourceType::Cow},
                          {.InstanceID = 24, .FoodType = ResourceType::Apple}};
    auto& zone = MakeZone(record);
    EXPECT_EQ(zone.Heaps().size(), 1u);
    EXPECT_EQ(zone.Plants().size(), 1u);
    EXPECT_TRUE(Log.Contains("heap 21 left out"));
    EXPECT_TRUE(Log.Contains("plant 23 left out"));
}

}  // namespace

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
        for (const char* file : {"templates/heaps/heap.json", "templates/heaps/heap_composition.json",
                                 "templates/plants/apple_tree.json", "templates/food/apple_composition.json"}) {
            Ship(file);
        }
    }
};

TEST_F(ZoneContentsTest, AClosedZoneHoldsItsHeapsAndPlantsUnderItsHiddenOpenView) {
    auto& record = Record(1, false);
    record.HeapDatas = {{.InstanceID = 11, .LocalPosition = {-3.0f, 0.0f, 0.0f}}, {.InstanceID = 12}};
    record.PlantsDatas = {{.InstanceID = 13, .LocalPosition = {3.0f, 0.0f, 2.0f}, .FoodType = ResourceType::Apple}};
    auto& zone = MakeZone(record);
    ASSERT_EQ(zone.Heaps().size(), 2u);
    ASSERT_EQ(zone.Plants().size(), 1u);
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

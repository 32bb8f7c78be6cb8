/*
 * Checks a plant's life from its record to the burst into food pieces. The fixture ships the three
 * plant templates and gives each food a composition of 8 pieces, MakePlant builds a plant from a
 * record, and TicksToBurst swamps it until it no longer accepts. Tests then let the loop run on
 * while the pieces arrive, and compare counts, animator history and placement. Settings have to be
 * in Content before the plant that uses them is made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "content/ContentRecordRefused.h"
#include "content/ResourceTypeNames.h"
#include "level/plant/PlantView.h"
#include "level/swamp/SwampFixture.h"

namespace {

using Tidewren::ResourceType;

// The three foods share one composition, so a count of 8 holds for apples, berries and pumpkins
// alike.
class PlantEntityTest : public Testing::SwampFixture {
protected:
    PlantEntityTest() {
        Content.Plants.ApplePlant.Path = "templates/plants/apple_tree.json";
        Content.Plants.BerryPlant.Path = "templates/plants/berry_bush.json";
        Content.Plants.PumpkinPlant.Path = "templates/plants/pumpkin_patch.json";
        Ship("templates/plants/apple_tree.json");
        Ship("templates/plants/berry_bush.json");
        Ship("templates/plants/pumpkin_patch.json");
        Content.Food.AppleCompositionPrefab.Path = "test/eight.json";
        Content.Food.BerryCompositionPrefab.Path = "test/eight.json";
        Content.Food.PumpkinCompositionPrefab.Path = "test/eight.json";
        ServeComposition("test/eight.json", 8);
    }
    // Ticks of the swamper until the plant bursts.
    int TicksToBurst(Tidewren::PlantEntity& plant) {
        int ticks = 0;
        // The callback refers to the local counter, and the subscription is a local too, so the
        // ticking ends before the counter goes away. The test for CanBeSwamped comes before the
        // increment: the tick that bursts the plant is counted, later ones are not.
        auto count = Scheduler.Interval(0.1, [&] {
            if (!plant.CanBeSwamped()) return;
            ++ticks;
            plant.View()->ApplySwamp();
        });
        // Gives up after 600 frames, so a plant that never bursts yields a wrong count instead of
        // an endless loop.
        for (int frame = 0; frame < 600 && plant.CanBeSwamped(); ++frame) Loop.RunFrames(1);
        return ticks;
    }
    static int Shakes(const Engine::Animator& animator) {
        int shakes = 0;
        for (const auto& event : animator.History()) shakes += event.Parameter == "Shake" ? 1 : 0;
        return shakes;
    }
};

TEST_F(PlantEntityTest, AnAppleTreeGivesOneAppleAPieceAndShakesOnceAtTheEnd) {
    auto& plant = MakePlant({.InstanceID = 5, .FoodType = ResourceType::Apple, .RespawnTimer = 10.0f});
    auto* animator = plant.View()->Object().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    TicksToBurst(plant);
    // The burst takes 0.2 s plus 0.1 s for each of the 8 pieces, 1.0 s in total. This stops at
    // 0.95 s, and the next step of 0.1 s crosses the end.
    Loop.Advance(0.2 + 0.1 * 8 - 0.05);
    EXPECT_EQ(Shakes(*animator), 0) << "not before the burst is over";
    Loop.Advance(0.1);
    EXPECT_EQ(Shakes(*animator), 1);
    EXPECT_EQ(CountOf(ResourceType::Apple), 8);
    EXPECT_EQ(Received.size(), 8u) << "no final piece on a plant";
    // About 4 s after the burst the plant is still short of its 10 s respawn, so a second shake
    // could come only from the burst itself.
    Loop.Advance(3.0);
    EXPECT_EQ(Shakes(*animator), 1);
}

TEST_F(PlantEntityTest, EachFoodIsSwampedWithItsOwnSettings) {
    Content.Settings.BerrySwampSettings.SwampDelay = 0.3f;
    Content.Settings.PumpkinSwampSettings.SwampDelay = 1.2f;
    Content.Settings.AppleSwampSettings.SwampDelay = 0.7f;
    // One tick is worth 0.1 s of SwampDelay: 0.3 s takes 3 ticks, 1.2 s takes 12 and 0.7 s takes
    // 7. Three different delays reveal a food that reads another's settings.
    const struct {
        ResourceType Food;
        int Ticks;
    } cases[] = {{ResourceType::Berry, 3}, {ResourceType::Pumpkin, 12}, {ResourceType::Apple, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Tidewren::ResourceTypeName(c.Food)));
        auto& plant = MakePlant({.InstanceID = 5, .FoodType = c.Food, .RespawnTimer = 10.0f});
        EXPECT_EQ(TicksToBurst(plant), c.Ticks);
        Loop.Advance(2.0);
        EXPECT_EQ(CountOf(c.Food), 8);
    }
}

TEST_F(PlantEntityTest, APlantKeepsItsTemplatesRotationWhateverItsRecordSays) {
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    auto& plant = MakePlant({.InstanceID = 5,
                             .LocalPosition = {2.0f, 0.0f, 1.0f},
                             .LocalRotation = turned,
                             .FoodType = ResourceType::Apple,
                             .RespawnTimer = 10.0f});
    const Engine::SceneObject& object = plant.View()->Object();
    EXPECT_EQ(object.LocalPosition(), glm::vec3(2.0f, 0.0f, 1.0f));
    // The absolute value is needed because q and -q are the same rotation. Had the record's 90
    // degrees been applied, w would be cos 45 degrees, about 0.707.
    EXPECT_NEAR(std::abs(object.LocalRotation().w), 1.0f, 1e-6f) << "unturned, as the template stands";
}

TEST_F(PlantEntityTest, APlantOfNoFoodIsRefusedBeforeAnythingIsMade) {
    // The entity gets a plain pointer to its record, so PlantRecords keeps the record alive for as
    // long as the test runs.
    PlantRecords.push_back(std::make_unique<Tidewren::PlantConfigData>(
        Tidewren::PlantConfigData{.InstanceID = 7, .FoodType = ResourceType::Cow}));
    Tidewren::PlantEntity plant({.PlayerTransform = &PlayerTransform,
                                  .OnResourceSwamped = &OnResourceSwamped,
                                  .Content = &Content,
                                  .PlantConfigData = PlantRecords.back().get(),
                                  .ParentTransform = nullptr,
                                  .Services = &Services});
    auto start = plant.InitializeAsync();
    // No frame has run since InitializeAsync, so a start that waited for a load would not be done
    // here. The exception is kept in the task and comes out of Result().
    ASSERT_TRUE(start.IsDone()) << "refused at once, without loading";
    EXPECT_THROW(start.Result(), Tidewren::ContentRecordRefused);
    EXPECT_EQ(plant.View(), nullptr);
    // Dispose also has to work on an entity whose start was refused and which has no view.
    plant.Dispose();
}

}  // namespace

/*
 * Builds farms through the fixture's MakeFarm and reads back what their views put in the scene:
 * which parts are active, what the labels say, how the animal models are scaled and where crystals
 * are sent. State comes in through a save, through Record or through resources handed over by a
 * placed player. Time passes only when a test runs the loop, so anything animated is read after
 * RunFor or RunFrames. The last test makes no farm and puts template parameters straight to the
 * registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/render/WorldLabel.h"
#include "level/farm/FarmFixture.h"

namespace {

using Tidewren::ResourceType;

// The helpers look parts up by their path under the view's object, so renaming a child in the farm
// template breaks these tests even when the farm behaves the same.
class FarmViewTest : public Testing::FarmFixture {
protected:
    // A path that finds nothing counts as not shown. A part under an inactive parent is not shown
    // either, since the whole chain of parents is asked.
    static bool Shown(const Tidewren::FarmEntity& farm, const char* path) {
        const Engine::SceneObject* part = farm.View()->Object().Find(path);
        return part != nullptr && part->IsActiveInHierarchy();
    }
    // Reads the text whether or not the part is active. The fallback text makes a missing part or
    // component fail the comparison with a readable message instead of crashing.
    static std::string Label(const Tidewren::FarmEntity& farm, const char* path) {
        const Engine::SceneObject* part = farm.View()->Object().Find(path);
        const auto* label = part ? part->GetComponent<Engine::WorldLabel>() : nullptr;
        return label ? label->Text : "(no label)";
    }
    // The slot is the fixed place and its first child is the animal's model. Visibility and scale
    // are read from the model. The view must have an animals parent, and the slot must exist and
    // have a child.
    static Engine::SceneObject& Model(const Tidewren::FarmEntity& farm, std::size_t slot) {
        return farm.View()->AnimalsParent()->Child(slot).Child(0);
    }
};

TEST_F(FarmViewTest, EachStateShowsItsOwnLook) {
    struct Case {
        const char* Name;
        bool Built;
        std::int32_t Animals;
        bool Foundation, Pen, Animals_;
    };
    // Foundation and pen exclude each other, and the animals part needs both a built farm and at
    // least one animal.
    const Case cases[] = {
        {"foundation", false, 0, true, false, false},
        {"built", true, 0, false, true, false},
        {"stocked", true, 3, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, c.Built, c.Animals));
        ASSERT_NE(farm.View(), nullptr);
        EXPECT_EQ(Shown(farm, "Foundation"), c.Foundation);
        EXPECT_EQ(Shown(farm, "Built"), c.Pen);
        EXPECT_EQ(Shown(farm, "Animals"), c.Animals_);
        EXPECT_TRUE(Shown(farm, "AnimalSign"));
        // The label is read in the built states too, where its parent Foundation is hidden,
        // because Label ignores activity.
        EXPECT_EQ(Label(farm, "Foundation/BlocksLeft"), "8");
        EXPECT_EQ(Label(farm, "Built/AnimalsCount"), std::to_string(c.Animals));
        EXPECT_EQ(farm.View()->Object().Name(), "Farm_200001");
        // The next case makes a farm with the same FarmId, so this one is disposed and dropped
        // first, and a frame runs before the scene is used again.
        farm.Dispose();
        Farms.clear();
        Loop.RunFrames(1);
    }
}

TEST_F(FarmViewTest, FoundationCountsDownAndTheBuiltFarmSwapsLooks) {
    StartPlayer();
    Tidewren::FarmEntity& farm = MakeFarm();
    // The foundation asks for 8 blocks, so 3 leave 5 on the label. The 5 given below then finish
    // it exactly.
    Resources.Set(ResourceType::Block, 3);
    PlacePlayer(InTriggerOnly);
    RunFor(2.0);
    EXPECT_EQ(Label(farm, "Foundation/BlocksLeft"), "5");
    Resources.Set(ResourceType::Block, 5);
    RunFor(2.0);
    EXPECT_FALSE(Shown(farm, "Foundation"));
    EXPECT_TRUE(Shown(farm, "Built"));
    // A farm that has just been built has no animals yet, so their part stays hidden although the
    // pen shows.
    EXPECT_FALSE(Shown(farm, "Animals"));
}

TEST_F(FarmViewTest, FoodSignShowsTheFarmsFood) {
    Tidewren::FarmEntity& apples = MakeFarm();
    Tidewren::FarmConfigData chickens = Record;
    // The second farm needs its own id, and the save passed with it carries the same one.
    chickens.InstanceID = FarmId + 1;
    chickens.AnimalType = ResourceType::Chicken;
    chickens.FoodType = ResourceType::Orange;
    Tidewren::FarmEntity& oranges = MakeFarm(chickens, SaveWith(FarmId + 1, true, 0));
    for (const char* food : {"Apple", "Orange", "Berry", "Pumpkin"}) {
        const std::string path = std::string("Built/FoodSign/") + food;
        const Engine::SceneObject* ofApples = apples.View()->Object().Find(path);
        const Engine::SceneObject* ofOranges = oranges.View()->Object().Find(path);
        ASSERT_NE(ofApples, nullptr) << food;
        ASSERT_NE(ofOranges, nullptr) << food;
        // The apple farm is still a foundation, so everything under Built is inactive in the
        // hierarchy and only the sign's own flag tells the foods apart. The orange farm is saved
        // as built, so its sign can be checked as really visible.
        EXPECT_EQ(ofApples->IsActiveSelf(), std::string(food) == "Apple") << food;
        EXPECT_EQ(ofOranges->IsActiveInHierarchy(), std::string(food) == "Orange") << food;
    }
}

TEST_F(FarmViewTest, AnimalsAppearInTheirSlotsWithTheirScaleSequence) {
    Tidewren::FarmEntity& farm = MakeFarm(SaveWith(FarmId, true, 3));
    Engine::SceneObject* slots = farm.View()->AnimalsParent();
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->ChildCount(), 5u);
    for (std::size_t i = 0; i < slots->ChildCount(); ++i) {
        // Three animals in five slots: models 0 to 2 are active, 3 and 4 are not.
        EXPECT_EQ(Model(farm, i).IsActiveInHierarchy(), i < 3) << "slot " << i;
    }
    const glm::vec3 full(1.0f);
    Loop.RunFrames(1);
    // The model is already active but scaled to nothing, so activity alone does not tell whether
    // an animal can be seen.
    EXPECT_EQ(Model(farm, 0).LocalScale(), glm::vec3(0.0f)) << "hidden while the animal flies in";
    // The wait has to cover the whole sequence for slot 2 as well as slot 0, since both are
    // expected at full size next.
    RunFor(0.15 + 0.3 + 0.05);
    EXPECT_EQ(Model(farm, 0).LocalScale(), full);
    EXPECT_EQ(Model(farm, 2).LocalScale(), full);

    // More animals than slots fill every slot; shown models are left alone.
    StartPlayer();
    // 3 animals and 4 more make 7, two beyond the five slots. The count label goes on to 7 while
    // the models stop at 5.
    Resources.Set(ResourceType::Cow, 4);
    PlacePlayer(InReceivingArea);
    RunFor(2.0);
    ASSERT_EQ(farm.AnimalsAmount(), 7);
    for (std::size_t i = 0; i < slots->ChildCount(); ++i)
        EXPECT_TRUE(Model(farm, i).IsActiveInHierarchy()) << i;
    EXPECT_EQ(Model(farm, 0).LocalScale(), full);
    EXPECT_EQ(Label(farm, "Built/AnimalsCount"), "7");
}

// The area stays on the world axes however the farm is turned; its edges
// count as inside, and height does not matter.
TEST_F(FarmViewTest, ReceivingAreaEdgesAreInclusiveOnWorldAxes) {
    // With the farm at z 4 the area's centre is at z 1, three metres towards -z. It reaches 1.75 m
    // either way in x (0.25 to 3.75) and 1 m in z (0 to 2), which gives the edges in the table.
    Record.LocalPosition = {2.0f, 0.0f, 4.0f};
    Tidewren::FarmEntity& farm = MakeFarm();
    Tidewren::FarmView& view = *farm.View();
    const auto check = [&] {
        EXPECT_EQ(view.GetResourceReceivingZoneCenterGlobalPosition(), glm::vec3(2.0f, 0.0f, 1.0f));
        struct Case {
            glm::vec3 Position;
            bool Inside;
        };
        // The nearest steps outside that still show in the distance from
        // the centre (2^-10 m).
        constexpr float step = 1.0f / 1024.0f;
        const Case cases[] = {
            {{2.0f, 0.0f, 1.0f}, true},          {{0.25f, 0.0f, 1.0f}, true},
            {{3.75f, 0.0f, 1.0f}, true},         {{2.0f, 0.0f, 0.0f}, true},
            {{2.0f, 0.0f, 2.0f}, true},          {{0.25f, 0.0f, 0.0f}, true},
            {{3.75f, 9.0f, 2.0f}, true},         {{0.25f - step, 0.0f, 1.0f}, false},
            {{3.75f + step, 0.0f, 1.0f}, false}, {{2.0f, 0.0f, -step}, false},
            {{2.0f, 0.0f, 2.0f + step}, false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(view.CheckIfInResourceReceivingZone(c.Position), c.Inside)
                << c.Position.x << ", " << c.Position.y << ", " << c.Position.z;
        }
    };
    check();
    // If the area turned with the farm, its centre would swing from (2, 0, 1) to (-1, 0, 4), so
    // running the same check again catches it.
    view.Object().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    check();
}

TEST_F(FarmViewTest, ReceiverIsTheFarmsWorldPosition) {
    Engine::SceneObject& zone = World.CreateObject("ZoneOpenView");
    zone.SetPosition({10.0f, 0.0f, 20.0f});
    Record.LocalPosition = {-0.5f, 0.0f, 1.75f};
    Tidewren::FarmEntity& farm = MakeFarm(Record, nullptr, &zone);
    EXPECT_EQ(farm.View()->Object().Parent(), &zone);
    EXPECT_EQ(farm.View()->GetReceiverPosition(), glm::vec3(9.5f, 0.0f, 21.75f));
}

// A farm standing above the ground (a raised zone view) still drops its
// crystals on the ground, where the player can reach them, in two strips
// beside it.
TEST_F(FarmViewTest, CrystalsLandOnTheGroundInTwoStripsBesideTheFarm) {
    for (const float height : {0.0f, 2.0f}) {
        SCOPED_TRACE(height);
        // The recorder outlives a round, so the calls of the first height must go before the
        // second is counted.
        Crystals.Calls.clear();
        Engine::SceneObject& zone = World.CreateObject("ZoneOpenView");
        zone.SetPosition({0.0f, height, 0.0f});
        Tidewren::FarmEntity& farm = MakeFarm(Record, SaveWith(FarmId, true, 30), &zone);
        farm.View()->Object().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
        // One apple given to 30 animals is expected to yield 30 crystals, enough to judge how they
        // spread.
        farm.View()->ReceiveResource(ResourceType::Apple, 1);
        RunFor(1.5);
        ASSERT_EQ(Crystals.Calls.size(), 30u);
        int left = 0;
        for (const auto& call : Crystals.Calls) {
            // Targets are given in the space of the call's parent. With the farm at height 2 a
            // local y of -2 comes out at world height 0. The turn about the vertical axis leaves
            // heights alone, so the strips can be measured in local x and z.
            const glm::vec3 world = call.Parent->TransformPoint(call.LocalTarget);
            EXPECT_NEAR(world.y, 0.0f, 1e-5f);
            EXPECT_NEAR(call.LocalTarget.y, -height, 1e-5f);
            const float side = std::abs(call.LocalTarget.x);
            EXPECT_GE(side, 2.8f - 1e-5f);
            EXPECT_LE(side, 3.8f + 1e-5f);
            EXPECT_LE(std::abs(call.LocalTarget.z), 1.5f + 1e-5f);
            if (call.LocalTarget.x < 0.0f)
                ++left;
        }
        // Taking the absolute x above folds the two strips into one, so this count is what shows
        // that both sides get crystals.
        EXPECT_GT(left, 0);
        EXPECT_LT(left, 30);
        // The farm's object hangs under the zone, so the farm is disposed before the zone is
        // destroyed.
        farm.Dispose();
        Farms.clear();
        zone.Destroy();
        Loop.RunFrames(1);
    }
}

TEST_F(FarmViewTest, TemplateParametersAreCheckedWhenRead) {
    using Json = nlohmann::ordered_json;
    // A partial set is accepted: the parameters left out need not be named.
    EXPECT_NO_THROW(
        Registry.Validate("FarmView", Json::parse(R"({"areaCenterZ": 3, "crystalAreaXmin": 1})")));
    // In order: an unknown name, a negative size, a maximum below its minimum, and a number given
    // for builtView. For the crossed pair the error names the maximum.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"areaWidth": 3})", "areaWidth"},
        {R"({"areaWidthX": -1})", "areaWidthX"},
        {R"({"crystalAreaXmin": 4, "crystalAreaXmax": 3})", "crystalAreaXmax"},
        {R"({"builtView": 3})", "builtView"},
    };
    for (const auto& [parameters, field] : refused) {
        try {
            Registry.Validate("FarmView", Json::parse(parameters));
            // Records the failure without leaving the test, so the remaining rows are still tried.
            // An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << parameters << " was accepted";
        } catch (const Engine::ComponentParameterError& error) {
            EXPECT_EQ(error.Field(), field) << parameters;
        }
    }
}

}  // namespace

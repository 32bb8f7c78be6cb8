/*
 * Builds zones from records holding heaps, plants, farms and traders and checks what ends up under
 * the zone's open view. The first tests look at the order, places and refusal of the contents. The
 * later ones follow the opening: paying the full price starts a vertical spring of the open view
 * and a burst of pieces, and neither may change the ground positions or the final sizes. A zone
 * that is open from the start must show none of that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "level/zone/ZoneFixture.h"
#include "level/zone/ZoneOpeningView.h"

namespace {

using Tidewren::ResourceType;

// What a zone builds under its open view, from the shipped heap and plant.
class ZoneContentsTest : public Testing::ZoneFixture {
protected:
    // Points the configuration at its templates and hands the same files to Ship. A path added to
    // one list needs its counterpart in the other.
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
    // The records are filled in the reverse of the expected order, with traders first and heaps
    // last, so the order found below must come from the zone and not from the test.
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
    // Guards the step back from end() below: with fewer than five children, end() - 5 would lie
    // before the start of the vector.
    ASSERT_GE(made.size(), 5u);
    // Only the last five children are compared, since the template may bring children of its own
    // that come before them.
    EXPECT_EQ(std::vector<std::string>(made.end() - 5, made.end()),
              (std::vector<std::string>{"Heap", "Heap", "Farm_14", "AppleTree", "Trader_15"}))
        << "heaps, farms, plants, traders, whatever the order of the records";
    EXPECT_EQ(HeapsSaveDataProviders.Count(), 2u);
    Engine::SceneObject& open = zone.View()->UnlockedViewTransform();
    EXPECT_EQ(zone.Heaps()[0]->View()->Object().Parent(), &open);
    EXPECT_EQ(zone.Plants()[0]->View()->Object().Parent(), &open);
    // The record's place is local to the zone, so the world position is the zone's position plus
    // (3, 0, 2).
    EXPECT_EQ(zone.Plants()[0]->View()->Object().Position(), record.Position + glm::vec3(3.0f, 0.0f, 2.0f));
    EXPECT_FALSE(open.IsActiveInHierarchy()) << "shown once the zone opens";
}

// Bad types are refused by the content check; should one reach the game,
// that one object is left out with a logged error and the zone goes on.
TEST_F(ZoneContentsTest, AContentRecordOfTheWrongTypeIsLeftOutAndTheRestIsBuilt) {
    auto& record = Record(1, true);
    // Each list has one record with a type from the wrong group, an apple as an animal and a cow
    // as food, followed by a good one. One heap and one plant remaining shows that a refusal does
    // not end the loop over its list.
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

namespace {

// Every object under `root` (itself too), depth first.
void Gather(Engine::SceneObject& root, std::vector<Engine::SceneObject*>& found) {
    // The parent goes into the list before the recursion reaches its children. The size comparison
    // after the opening relies on this order.
    found.push_back(&root);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) Gather(root.Child(i), found);
}

// What physics and the rules read of an object: where it stands on the
// ground and how wide it is there (its collider's footprint, if any).
struct GroundPose {
    glm::vec2 At;
    glm::vec2 Width;
};

// The height is dropped from both results, because the opening changes it on purpose. A collider
// may sit off its object's origin, so its centre is carried into world space; the width is the
// world scale on x and z, which is enough to notice a footprint that grows or shrinks.
GroundPose GroundPoseOf(const Engine::SceneObject& object) {
    glm::vec3 at = object.Position();
    if (const auto* collider = object.GetComponent<Engine::Collider>()) at = object.TransformPoint(collider->Desc().Center);
    const glm::vec3 scale = object.LossyScale();
    return {{at.x, at.z}, {scale.x, scale.z}};
}

// The heaps and plants bring their own pieces in as the zone shows; the
// opening only stretches the whole on the height, which is why every check
// here compares with the same objects unstretched.
TEST_F(ZoneContentsTest, AZoneOpenedInPlaySpringsUpOnTheSpotAndEndsAtFullSize) {
    Tidewren::ZoneEntity& opener = MakeZone(Record(1, true, {2}));
    auto& record = Record(2, false);
    record.TraderDatas = {{.InstanceID = 15, .LocalPosition = {-4.0f, 0.0f, 3.0f}}};
    record.PlantsDatas = {{.InstanceID = 13, .LocalPosition = {3.0f, 0.0f, 2.0f}, .FoodType = ResourceType::Apple}};
    record.FarmDatas = {{.InstanceID = 14, .AnimalType = ResourceType::Cow, .FoodType = ResourceType::Apple}};
    record.HeapDatas = {{.InstanceID = 11, .LocalPosition = {-3.0f, 0.0f, -2.0f}}};
    Tidewren::ZoneEntity& zone = MakeZone(record);
    // The opener's announcement makes zone 2 payable, since its record lists that zone. This comes
    // before the measurements, so they describe a zone that is ready but still closed.
    opener.Initialize();
    Engine::SceneObject& contents = zone.View()->UnlockedViewTransform();
    const glm::vec3 ownScale = contents.LocalScale();
    std::vector<Engine::SceneObject*> objects;
    Gather(contents, objects);
    ASSERT_GT(objects.size(), 20u);
    std::vector<glm::vec3> localScales;
    std::vector<glm::vec3> scales;
    for (const Engine::SceneObject* object : objects) {
        localScales.push_back(object->LocalScale());
        scales.push_back(object->LossyScale());
    }
    // Counted before the payment, so that a burst that created its pieces on opening would show up
    // as a higher number.
    const std::size_t live = World.LiveObjectCount();

    // Exactly the price that Record sets, so this single payment opens the zone.
    zone.View()->ReceiveResource(ResourceType::Coin, 10);
    ASSERT_FALSE(zone.IsLocked());
    EXPECT_LT(contents.LocalScale().y, 0.5f) << "flat on the ground as it opens";
    // Only y may start flat; x and z keep their own scale, or colliders would shift and shrink on
    // the ground.
    EXPECT_EQ(glm::vec2(contents.LocalScale().x, contents.LocalScale().z), glm::vec2(ownScale.x, ownScale.z));
    const Engine::SceneObject* burst = zone.View()->Object().Find("PieceBurst");
    ASSERT_NE(burst, nullptr) << "made with the zone";
    EXPECT_TRUE(burst->IsActiveInHierarchy()) << "the burst's pieces fly";
    EXPECT_EQ(World.LiveObjectCount(), live) << "from the pieces made with the zone";
    bool overshot = false;
    float strayed = 0.0f;
    std::vector<GroundPose> stretched(objects.size());
    const double openedAt = Loop.Time().TimeSeconds();
    // Runs a little past the end of the burst, so that the final checks see both the spring and
    // the pieces at rest.
    while (Loop.Time().TimeSeconds() - openedAt < Tidewren::ZoneOpeningView::BurstSeconds + 0.05) {
        Loop.RunFrames(1);
        const glm::vec3 now = contents.LocalScale();
        overshot = overshot || now.y > ownScale.y;
        for (std::size_t i = 0; i < objects.size(); ++i) stretched[i] = GroundPoseOf(*objects[i]);
        // The same frame is measured twice, once stretched and once at the view's own scale. The
        // contents' own movement in that frame is then in both measurements, and any difference
        // comes from the stretch alone.
        contents.SetLocalScale(ownScale);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const GroundPose plain = GroundPoseOf(*objects[i]);
            strayed = std::max({strayed, glm::length(stretched[i].At - plain.At),
                                glm::length(stretched[i].Width - plain.Width)});
        }
        // Puts the animated scale back before the next frame, so that measuring leaves the opening
        // as it was.
        contents.SetLocalScale(now);
    }
    EXPECT_TRUE(overshot) << "it springs";
    EXPECT_LT(strayed, 1e-5f) << "nothing stood or reached elsewhere on the ground while it sprang";
    EXPECT_EQ(contents.LocalScale(), ownScale);
    // Parents come before their children in the list.
    std::vector<bool> resized(objects.size(), false);
    std::size_t compared = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The search covers only the objects before i, where a listed parent has to be. Reaching
        // the end of that range means that the parent is outside the list, as it is for the root.
        const auto parent = std::find(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(i),
                                      objects[i]->Parent());
        // An object counts as resized if its own local scale changed or its parent is already
        // marked. The mark passes down the tree, because a parent's new scale changes the world
        // size of everything below it.
        resized[i] = objects[i]->LocalScale() != localScales[i] ||
                     (parent != objects.begin() + static_cast<std::ptrdiff_t>(i) && resized[parent - objects.begin()]);
        if (resized[i]) continue;  // its own view resized it or a parent meanwhile
        ++compared;
        EXPECT_EQ(objects[i]->LossyScale(), scales[i]) << objects[i]->Name() << " is left at another size";
    }
    // Keeps the loop above from passing by skipping nearly everything: more than half of the
    // objects must really have been compared.
    EXPECT_GT(compared, objects.size() / 2) << "most of the contents keep their size of their own";
    EXPECT_FALSE(burst->IsActiveInHierarchy()) << "the burst is over";
    EXPECT_EQ(World.LiveObjectCount(), live);
}

TEST_F(ZoneContentsTest, AZoneOpenFromTheStartPlaysNoOpening) {
    auto& record = Record(1, true);
    record.HeapDatas = {{.InstanceID = 11}};
    Tidewren::ZoneEntity& zone = MakeZone(record);
    // Counted after the zone is built but before its start passes, which are the moments when an
    // opening could still be played.
    const std::size_t live = World.LiveObjectCount();
    zone.Initialize();
    OnLevelLoaded.Invoke();
    Loop.RunFrames(2);
    EXPECT_EQ(zone.View()->UnlockedViewTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(World.LiveObjectCount(), live) << "no burst";
}

}  // namespace

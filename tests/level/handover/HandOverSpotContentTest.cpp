/*
 * Loads the templates and levels the game ships and compares the marked hand-over spots with the
 * places that take the resources. Place turns a template file into live scene objects,
 * FindHandOverSpot picks out the mark, and its settings are held against those of the farm's view,
 * the trader's collider or the zone's pad. Farm and zone templates are found by listing their
 * folders, so a new file is covered without a change here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "level/LevelPartFixture.h"
#include "level/farm/FarmView.h"
#include "level/handover/HandOverSpotView.h"
#include "support/ShippedContent.h"

namespace {

namespace fs = std::filesystem;
using Tidewren::HandOverSpotView;

// The shipped templates' marked spots cover exactly where their receivers
// take: a spot that drifted from its trigger would send the player to the
// wrong place.
class HandOverSpotContentTest : public Testing::LevelPartFixture {
protected:
    // Parses with the same Registry the fixture holds, so a template with a component or parameter
    // it refuses fails here before any comparison. The reference is also passed to the parser
    // beside the text.
    Engine::SceneObject& Place(const std::string& reference) {
        return Instantiator.Instantiate(
            Engine::ParseObjectTemplate(Testing::ShippedFile(reference), reference, Registry));
    }
    // Lists only the .json files directly in the folder, not those in subfolders, as references
    // relative to content. Their order is whatever the file system gives, so no test may depend on
    // it. A missing folder throws.
    static std::vector<std::string> Templates(const std::string& folder) {
        std::vector<std::string> references;
        for (const auto& entry : fs::directory_iterator(fs::path(HEAPFIELD_SOURCE_DIR) / "content" / folder)) {
            if (entry.path().extension() == ".json") references.push_back(folder + "/" + entry.path().filename().string());
        }
        return references;
    }
};

// The receiving area is on the world's axes around the farm, the spot in
// the farm's own space: they agree because every shipped farm stands
// unturned.
TEST_F(HandOverSpotContentTest, EveryFarmMarksItsReceivingArea) {
    const std::vector<std::string> farms = Templates("templates/farms");
    // Without this an empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(farms.empty());
    for (const std::string& reference : farms) {
        SCOPED_TRACE(reference);
        Engine::SceneObject& farm = Place(reference);
        const auto* view = farm.GetComponent<Tidewren::FarmView>();
        const HandOverSpotView* spot = Tidewren::FindHandOverSpot(farm);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(spot, nullptr);
        const Tidewren::FarmView::Settings& area = view->GetSettings();
        const HandOverSpotView::Settings& mark = spot->GetSettings();
        EXPECT_EQ(mark.Shape, HandOverSpotView::SpotShape::Outline);
        EXPECT_FLOAT_EQ(mark.Width, area.AreaWidthX);
        EXPECT_FLOAT_EQ(mark.Length, area.AreaLengthZ);
        // A difference of world positions, so it holds however deep the spot is nested in the
        // farm. It equals the offset in the farm's own space only while the farm is unturned.
        // Height is not compared, as a mark may be lifted off the ground.
        const glm::vec3 at = spot->Object().Position() - farm.Position();
        EXPECT_FLOAT_EQ(at.x, area.AreaCenterX);
        EXPECT_FLOAT_EQ(at.z, area.AreaCenterZ);
        EXPECT_EQ(spot->Object().Rotation(), farm.Rotation()) << "not turned within the farm";
    }
    // The templates alone are not enough, since a level record can turn a farm when it places it.
    // A zone without FarmDatas has nothing to check, and a record without LocalRotation counts as
    // unturned.
    for (const std::string& level : Templates("levels")) {
        const auto document = nlohmann::ordered_json::parse(Testing::ShippedFile(level));
        for (const auto& zone : document["zones"]) {
            for (const auto& record : zone.value("FarmDatas", nlohmann::ordered_json::array())) {
                EXPECT_EQ(record.value("LocalRotation", nlohmann::ordered_json::array({0, 0, 0})),
                          nlohmann::ordered_json::array({0, 0, 0}))
                    << level << ": farm " << record.value("InstanceID", std::uint64_t{0}) << " is turned";
            }
        }
    }
}

TEST_F(HandOverSpotContentTest, TheTraderMarksItsTrigger) {
    Engine::SceneObject& trader = Place("templates/trader.json");
    const auto* trigger = trader.GetComponent<Engine::Collider>();
    const HandOverSpotView* spot = Tidewren::FindHandOverSpot(trader);
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(trigger->IsTrigger());
    // Size is compared as the full x and z extent of a box, so the shape has to be settled first.
    ASSERT_EQ(trigger->Desc().Shape, Engine::ColliderShape::Box);
    const HandOverSpotView::Settings& mark = spot->GetSettings();
    EXPECT_EQ(mark.Shape, HandOverSpotView::SpotShape::Outline);
    EXPECT_FLOAT_EQ(mark.Width, trigger->Desc().Size.x);
    EXPECT_FLOAT_EQ(mark.Length, trigger->Desc().Size.z);
    // The collider's centre is in the trader's own space, and so is the spot's local position as
    // long as the trader is its direct parent, which the last line checks.
    EXPECT_FLOAT_EQ(spot->Object().LocalPosition().x, trigger->Desc().Center.x);
    EXPECT_FLOAT_EQ(spot->Object().LocalPosition().z, trigger->Desc().Center.z);
    EXPECT_EQ(spot->Object().Parent(), &trader);
}

// A zone is paid from anywhere in its trigger; its ring marks the pad the
// coins fly to and shows the share paid, so it sits round the pad.
TEST_F(HandOverSpotContentTest, EveryZoneRingsItsPad) {
    const std::vector<std::string> zones = Templates("templates/zones");
    ASSERT_FALSE(zones.empty());
    for (const std::string& reference : zones) {
        SCOPED_TRACE(reference);
        Engine::SceneObject& zone = Place(reference);
        const Engine::SceneObject* receiver = zone.Find("CoinReceiver");
        ASSERT_NE(receiver, nullptr);
        const HandOverSpotView* spot = Tidewren::FindHandOverSpot(*receiver);
        ASSERT_NE(spot, nullptr);
        // Searching from the whole zone must give the same object as searching from the receiver,
        // so no other spot is found ahead of it.
        EXPECT_EQ(Tidewren::FindHandOverSpot(zone), spot) << "the zone's only spot of its own";
        const HandOverSpotView::Settings& mark = spot->GetSettings();
        EXPECT_EQ(mark.Shape, HandOverSpotView::SpotShape::Ring);
        const Engine::SceneObject* pad = receiver->Find("Pad");
        ASSERT_NE(pad, nullptr);
        // The pad's height is dropped: the ring is centred on the pad in x and z but stands at
        // height 0 in the receiver's space.
        EXPECT_EQ(spot->Object().LocalPosition(), pad->LocalPosition() * glm::vec3(1.0f, 0.0f, 1.0f));
        // The line is drawn inward from Radius, so its inner edge is Radius minus LineWidth. A
        // ring of radius 1.45 with a line of 0.22, for example, leaves room for a pad of less than
        // 1.23.
        EXPECT_GT(mark.Radius - mark.LineWidth, pad->GetComponent<Engine::PrimitiveMesh>()->Desc().Radius)
            << "the ring lies outside the pad";
    }
}

}  // namespace

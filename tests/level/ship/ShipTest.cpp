/*
 * Checks when a ship shows itself beside the level's zones and how it counts the player's visits.
 * Unlocks reach it through OnZoneUnlocked, from real zones or announced by hand with a zone
 * record, and a record marked LastZone brings it out. A show before OnLevelLoaded puts the ship in
 * place at once, while one after it comes with a rise, a splash and a haptic pulse. Tests make
 * their zones first, build the ship next and initialise the zones last, because that order decides
 * which announcement the ship can hear.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Rotation.h"
#include "level/ship/ShipEntity.h"
#include "level/zone/ZoneFixture.h"

namespace {

// The shipped ship beside zones of the shipped meadow, built in the level's
// order: zones, then the ship, then the zones' second announcement.
class ShipTest : public Testing::ZoneFixture {
protected:
    // Runs after TheShip has already been constructed with the address of ShipRecord, so position
    // and rotation are in place by the time BuildShip starts the load, not before.
    ShipTest() {
        Content.ShipPrefabRef.Path = "templates/ship.json";
        Ship("templates/ship.json");
        ShipRecord.Position = {30.0f, 0.0f, 0.0f};
        ShipRecord.Rotation = Engine::EulerDegreesToRotation({0.0f, 90.0f, 0.0f});
        Approaches = OnPlayerApproachedShip.Subscribe([this] { ++ApproachCount; });
    }
    ~ShipTest() override { TheShip.Dispose(); }

    // Steps one frame at a time, 30 at most, so that a load that hangs fails the test instead of
    // blocking it. An ASSERT in here returns from this helper, not from the test that called it.
    void BuildShip() {
        auto start = TheShip.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
        ASSERT_NE(TheShip.View(), nullptr);
    }
    void InitializeZones() {
        for (auto& zone : Zones) zone->Initialize();
    }
    Engine::SceneObject& Walker() {
        Engine::SceneObject& object = World.CreateObject("Player");
        object.SetPosition({20.0f, 0.0f, 0.0f});
        Engine::ColliderDesc body;
        body.Shape = Engine::ColliderShape::Sphere;
        body.Radius = 0.4f;
        object.AddComponent<Engine::Collider>(Physics, body);
        object.AddComponent<Testing::FakePlayer>();
        return object;
    }

    Tidewren::ShipConfigData ShipRecord;
    Tidewren::Tools::ReactiveTrigger OnPlayerApproachedShip;
    Tidewren::Tools::ReactiveTrigger ShowShip;
    // Holds pointers to the record and triggers above, so it is declared after them and destroyed
    // before them.
    Tidewren::ShipEntity TheShip{{.Content = &Content,
                                  .ShipConfigData = &ShipRecord,
                                  .OnPlayerApproachedShip = &OnPlayerApproachedShip,
                                  .OnZoneUnlocked = &OnZoneUnlocked,
                                  .OnLevelLoaded = &OnLevelLoaded,
                                  .ShowShip = &ShowShip,
                                  .Services = &Services}};
    int ApproachCount = 0;
    Engine::Subscription Approaches;
};

TEST_F(ShipTest, ALastZoneOpenFromTheStartBringsTheShipOnceTheLevelIsBuilt) {
    Record(1, true).LastZone = true;
    MakeZone(*Records.back());
    BuildShip();
    EXPECT_FALSE(TheShip.View()->IsShown()) << "the announcement at construction came before the ship";
    EXPECT_EQ(TheShip.View()->Object().Position(), ShipRecord.Position);
    const glm::vec3 standing = TheShip.View()->Object().Find("Visible")->LocalPosition();
    // The zone announces its unlock a second time here, and now the ship exists to hear it.
    // OnLevelLoaded has not fired yet, which is why the ship must stand in place without a rise or
    // a pulse.
    InitializeZones();
    EXPECT_TRUE(TheShip.View()->IsShown());
    OnLevelLoaded.Invoke();
    Loop.RunFrames(1);
    EXPECT_EQ(TheShip.View()->Object().Find("Visible")->LocalPosition(), standing) << "there already: no rise";
    EXPECT_EQ(Haptics.Count(Engine::HapticKind::Success), 0) << "nor a pulse";
}

TEST_F(ShipTest, OnlyTheLastZoneBringsTheShip) {
    Tidewren::ZoneEntity& first = MakeZone(Record(1, true, {2}));
    Tidewren::ZoneConfigData& last = Record(2, false);
    last.LastZone = true;
    Tidewren::ZoneEntity& lastZone = MakeZone(last);
    BuildShip();
    InitializeZones();
    EXPECT_FALSE(TheShip.View()->IsShown()) << "zone 1 is not the last";
    EXPECT_FALSE(first.IsLocked());
    // Paying the coins unlocks zone 2 during play, and this is the unlock that carries the
    // LastZone mark.
    lastZone.View()->ReceiveResource(Tidewren::ResourceType::Coin, 10);
    EXPECT_TRUE(TheShip.View()->IsShown());
}

TEST_F(ShipTest, EveryEntryIntoTheShownShipIsAnApproachAndAHiddenShipHasNone) {
    BuildShip();
    Engine::SceneObject& player = Walker();
    player.SetPosition(ShipRecord.Position);
    Loop.RunFrames(3);
    EXPECT_EQ(ApproachCount, 0) << "hidden: its trigger is not there";
    // Step outside again before the ship is shown, so that the first visit below starts with a
    // real entry.
    player.SetPosition({20.0f, 0.0f, 0.0f});
    Loop.RunFrames(3);

    // Only a record is made, with no zone behind it; its pointer is enough to announce an unlock
    // by hand.
    Record(9, false).LastZone = true;
    OnZoneUnlocked.Invoke(Records.back().get());
    ASSERT_TRUE(TheShip.View()->IsShown());
    // Each round goes in and out again, with three frames at each place for the physics to notice
    // the move. Two entries must give two approaches.
    for (int visit = 0; visit < 2; ++visit) {
        player.SetPosition(ShipRecord.Position);
        Loop.RunFrames(3);
        player.SetPosition({20.0f, 0.0f, 0.0f});
        Loop.RunFrames(3);
    }
    EXPECT_EQ(ApproachCount, 2) << "in, out, in again";
}

// The ship comes up out of its berth; its trigger (under the rising part)
// stands where the record puts the ship all along, so it is boarded as soon
// as it shows, wherever the rise has got to.
TEST_F(ShipTest, TheShipRisesToItsPlaceAndItsTriggerNeverLeavesTheGround) {
    BuildShip();
    Engine::SceneObject& root = TheShip.View()->Object();
    Engine::SceneObject* rising = root.Find("Visible");
    Engine::SceneObject* boarding = root.Find("Visible/Boarding");
    ASSERT_NE(rising, nullptr);
    ASSERT_NE(boarding, nullptr);
    const glm::vec3 standing = rising->LocalPosition();
    const Tidewren::ShipView::Settings& settings = TheShip.View()->GetSettings();
    ASSERT_GT(settings.RiseSeconds, 0.0f);
    // Taken before the ship shows, so that the equal count at the end proves the splash used
    // objects that were already there.
    const std::size_t live = World.LiveObjectCount();
    // With the level announced as loaded first, the unlock below takes the path with rise and
    // pulse, unlike the first test.
    OnLevelLoaded.Invoke();

    Record(9, false).LastZone = true;
    OnZoneUnlocked.Invoke(Records.back().get());
    ASSERT_TRUE(TheShip.View()->IsShown());
    EXPECT_EQ(Haptics.Count(Engine::HapticKind::Success), 1) << "a pulse as the ship comes";
    EXPECT_FLOAT_EQ(rising->LocalPosition().y, standing.y - settings.RiseDepth) << "under the water first";
    float strayed = 0.0f;
    bool splashed = false;
    const double shownAt = Loop.Time().TimeSeconds();
    // Runs for the whole delay and rise plus 0.05 s, so the last step of the rise is inside the
    // loop.
    while (Loop.Time().TimeSeconds() - shownAt < settings.RiseDelay + settings.RiseSeconds + 0.05) {
        Loop.RunFrames(1);
        const glm::vec3 at = boarding->Position();
        // Keeps the largest horizontal distance seen, so a trigger that strayed in mid-rise and
        // came back would still be caught. Height is left out of the measure.
        strayed = std::max(strayed, glm::length(glm::vec2(at.x - ShipRecord.Position.x, at.z - ShipRecord.Position.z)));
        const Engine::SceneObject* splash = root.Find("PieceBurst");
        // Latched, because the splash is active for just a part of the rise.
        splashed = splashed || (splash != nullptr && splash->IsActiveInHierarchy());
    }
    EXPECT_LT(strayed, 1e-4f) << "the trigger stayed on its spot";
    EXPECT_TRUE(splashed);
    EXPECT_EQ(rising->LocalPosition(), standing) << "it ends exactly where the template stands it";

    // The same unlock again: a rise started anew would put the ship back under the water within
    // the next frame and add a second pulse.
    OnZoneUnlocked.Invoke(Records.back().get());
    Loop.RunFrames(1);
    EXPECT_EQ(rising->LocalPosition(), standing) << "a shown ship does not come again";
    EXPECT_EQ(Haptics.Count(Engine::HapticKind::Success), 1);
    Loop.Advance(2.0);
    EXPECT_EQ(World.LiveObjectCount(), live) << "the splash made no object";
    EXPECT_FALSE(root.Find("PieceBurst")->IsActiveInHierarchy()) << "and is over";
}

}  // namespace

/*
 * Follows crystals from spawn to reuse with the real player in the scene. A crystal jumps from its
 * farm to a spot, becomes collectable after landing, and on pick-up credits one crystal, gives one
 * haptic pulse and shows an effect at the top of the scene for two seconds. Only when that effect
 * has ended can the spawner launch the same object again. Some tests let physics contacts do the
 * collecting, others invoke the player's trigger event themselves, which collects a crystal
 * however far away the player stands. The last test shares a stock between two spawners, so that
 * crystals outlive the first one.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "level/crystal/CrystalFixture.h"

namespace {

using Tidewren::ResourceType;

class CrystalTest : public Testing::CrystalFixture {
protected:
    // The player comes first and is asserted, because PlayerSpot dereferences the player object
    // and the tests place farms and landing spots by it.
    void SetUp() override {
        StartPlayer();
        ASSERT_NE(PlayerObject(), nullptr);
        StartSpawner();
    }
};

// Steps one frame at a time and times the credit from the spawn. Up to the landing tick the
// crystal must stay uncollectable even where it already overlaps the player; after it, the
// standing player must collect it without moving.
TEST_F(CrystalTest, LandingOnTheStandingPlayerItIsCollectedOnlyOnceItsJumpHasEnded) {
    Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(0.0f, 0.0f, 4.0f));
    const Engine::Ticks spawnedAt = Loop.Time().Time;
    const Engine::Ticks landing = Engine::SecondsToTicks(JumpSeconds);
    Tidewren::CrystalView* crystal = Spawn(farm, PlayerSpot());
    ASSERT_NE(crystal, nullptr);
    // The object is reached through a handle from here on, so the loop and the checks after it can
    // ask whether it is alive before they touch it.
    Engine::ObjectHandle object = crystal->Object().Handle();
    EXPECT_FALSE(crystal->IsCollectable());
    EXPECT_EQ(Spawner.LiveCrystals(), 1u);

    float highest = 0.0f;
    bool overlappedWhileJumping = false;
    // Minus one means not collected yet. It keeps the loop going, and if it is still there after
    // 60 frames the ASSERT_GE below fails.
    Engine::Ticks collectedAt = -1;
    std::vector<glm::vec3> collectable;
    for (int frame = 0; frame < 60 && collectedAt < 0; ++frame) {
        Loop.RunFrames(1);
        const Engine::Ticks since = Loop.Time().Time - spawnedAt;
        // Tested before the crystal is looked at, since a collected one is already parked and its
        // position and state no longer belong to the jump.
        if (Crystals() == 1) {
            collectedAt = since;
            break;
        }
        ASSERT_TRUE(object.IsAlive());
        const glm::vec3 at = object.Get()->Position();
        // World height serves as jump height here because the farm and the landing spot are both
        // at the player's ground level.
        highest = std::max(highest, at.y);
        Spawner.ListCollectable(collectable);
        if (since < landing) {
            EXPECT_FALSE(crystal->IsCollectable()) << "at " << Engine::TicksToSeconds(since) << " s";
            EXPECT_TRUE(collectable.empty()) << "at " << Engine::TicksToSeconds(since) << " s";
            // Both footprints, the player's trigger and the crystal's, touch.
            const glm::vec2 apart(at.x - PlayerSpot().x, at.z - PlayerSpot().z);
            // The two radii add up to 0.6 + 0.36 = 0.96, measured on the ground plane with height
            // left out. The crystal starts 4 away, so this turns true only on the way in.
            if (glm::length(apart) < 0.6f + 0.45f * 0.8f) overlappedWhileJumping = true;
        }
    }
    // The height is sampled once a frame, so the true peak of 2.0 can fall between two samples;
    // the tolerance allows for that.
    EXPECT_NEAR(highest, JumpHeight, 0.1f) << "one jump of the given height";
    EXPECT_TRUE(overlappedWhileJumping) << "the crystal came down over the player before it had landed";
    ASSERT_GE(collectedAt, 0) << "never collected by the player standing on its spot";
    EXPECT_GT(collectedAt, landing) << "not in the frame it landed, before any physics step saw it";
    // With a jump of 0.5 s the credit must come after 0.5 s and by about 0.533 s, two sixtieths
    // later.
    EXPECT_LE(collectedAt, landing + Engine::SecondsToTicks(2.0 / 60.0)) << "collected on the next physics step";
    // A pick-up doesn't destroy the object. It is switched off and taken from its farm, so it
    // survives the farm and can be launched again.
    ASSERT_TRUE(object.IsAlive()) << "kept to be used again";
    EXPECT_FALSE(object.Get()->IsActiveInHierarchy()) << "out of play";
    EXPECT_EQ(object.Get()->Parent(), nullptr) << "parked away from its farm";
    EXPECT_EQ(Spawner.LiveCrystals(), 0u);
    EXPECT_EQ(LightPulses(), 1);
}

TEST_F(CrystalTest, LandedAwayFromThePlayerItLiesCollectableUntilThePlayerWalksIntoIt) {
    const glm::vec3 spot = PlayerSpot() + glm::vec3(3.0f, 0.0f, 0.0f);
    Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(3.0f, 0.0f, 4.0f));
    Tidewren::CrystalView* crystal = Spawn(farm, spot);
    ASSERT_NE(crystal, nullptr);
    // Twice the 0.5 s jump, so the crystal has landed and lies still. The player is 3 units away
    // and can't have touched it.
    Loop.Advance(1.0);
    ASSERT_TRUE(crystal->IsCollectable());
    std::vector<glm::vec3> collectable;
    Spawner.ListCollectable(collectable);
    ASSERT_EQ(collectable.size(), 1u);
    EXPECT_NEAR(collectable[0].x, spot.x, 1e-4f);
    EXPECT_NEAR(collectable[0].y, 0.0f, 1e-4f) << "on the ground";
    EXPECT_NEAR(collectable[0].z, spot.z, 1e-4f);
    EXPECT_EQ(Crystals(), 0);

    // Pushes the player along +x, where the crystal lies 3 units off. The loop ends with the first
    // credit, and the stick is let go so that the player doesn't walk on.
    Joystick.SetValue({1.0f, 0.0f});
    for (int frame = 0; frame < 60 && Crystals() == 0; ++frame) Loop.RunFrames(1);
    Joystick.SetValue({0.0f, 0.0f});
    EXPECT_EQ(Crystals(), 1);
    EXPECT_EQ(Spawner.LiveCrystals(), 0u);
    Spawner.ListCollectable(collectable);
    EXPECT_TRUE(collectable.empty());
    EXPECT_EQ(LightPulses(), 1);
}

TEST_F(CrystalTest, ACrystalGivesOneCrystalHoweverManyContactsReportIt) {
    Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(3.0f, 0.0f, 4.0f));
    Tidewren::CrystalView* crystal = Spawn(farm, PlayerSpot() + glm::vec3(3.0f, 0.0f, 0.0f));
    ASSERT_NE(crystal, nullptr);
    Loop.Advance(1.0);
    Tidewren::IPickableResource* pickable = crystal;
    // Stands in for the physics contact: the event carries the interface pointer, and the crystal
    // must credit itself on the first report and ignore the next two.
    Player->OnPickableResourceTrigger().Invoke(pickable);
    Player->OnPickableResourceTrigger().Invoke(pickable);  // a second contact in the same frame
    EXPECT_TRUE(crystal->WasPickedUp());
    crystal->OnPickedUp();  // and one told directly
    EXPECT_EQ(Crystals(), 1);
    EXPECT_EQ(LightPulses(), 1);
    EXPECT_EQ(Effects(), 1);
    // Gives a credit that is put off to a later frame the chance to show up before the count is
    // read again.
    Loop.RunFrames(3);
    EXPECT_EQ(Crystals(), 1);
}

// The effect's two seconds are its own, whatever goes after the pick-up.
TEST_F(CrystalTest, ThePickUpEffectStaysTwoSecondsWhateverGoesFirst) {
    struct Case {
        const char* Name;
        bool DestroyFarm;
        bool DisposeSpawner;
    };
    // The order matters: the last case disposes the spawner, and a disposed spawner makes no
    // crystals, so no case could follow it.
    for (const Case& c : {Case{"nothing goes", false, false}, Case{"the farm goes", true, false},
                          Case{"the level goes", true, true}}) {
        SCOPED_TRACE(c.Name);
        Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(3.0f, 0.0f, 4.0f));
        const glm::vec3 spot = PlayerSpot() + glm::vec3(3.0f, 0.0f, 0.0f);
        Tidewren::CrystalView* crystal = Spawn(farm, spot);
        ASSERT_NE(crystal, nullptr);
        Loop.Advance(1.0);
        Player->OnPickableResourceTrigger().Invoke(crystal);
        ASSERT_EQ(Effects(), 1);
        // Searched for in the whole scene, because the effect has left the crystal. It must have
        // no parent, or it would vanish with the farm or with the crystal when that is switched
        // off.
        Engine::SceneObject* effect = World.Find("PickupEffect");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->Parent(), nullptr);
        EXPECT_NEAR(effect->Position().x, spot.x, 1e-4f) << "where the crystal lay";
        EXPECT_NEAR(effect->Position().z, spot.z, 1e-4f);
        if (c.DestroyFarm) farm.Destroy();
        if (c.DisposeSpawner) Spawner.Dispose();
        // The two waits bracket the effect's end: 1.9 s is just short of two seconds, and 1.9 +
        // 0.15 = 2.05 s is just past it.
        Loop.Advance(1.9);
        EXPECT_EQ(Effects(), 1) << "still shown at 1.9 s";
        Loop.Advance(0.15);
        EXPECT_EQ(Effects(), 0) << "gone after 2 s";
        // Clears away the farm that this case left standing, so the next one starts without it.
        if (!c.DestroyFarm) farm.Destroy();
        Loop.RunFrames(1);
    }
}

// Tells three counts apart. Live crystals are those in play, held ones are all that the spawner
// still keeps, and reusable ones are held, picked up and done with their effect.
TEST_F(CrystalTest, TheSpawnerKeepsPickedUpCrystalsAndLetsGoOfThoseWhoseFarmWasDestroyed) {
    Engine::SceneObject& kept = Farm(PlayerSpot() + glm::vec3(4.0f, 0.0f, 4.0f));
    Engine::SceneObject& razed = Farm(PlayerSpot() + glm::vec3(-4.0f, 0.0f, 4.0f));
    Tidewren::CrystalView* picked = Spawn(kept, PlayerSpot() + glm::vec3(4.0f, 0.0f, 0.0f));
    Spawn(kept, PlayerSpot() + glm::vec3(5.0f, 0.0f, 0.0f));
    Spawn(razed, PlayerSpot() + glm::vec3(-4.0f, 0.0f, 0.0f));
    Spawn(razed, PlayerSpot() + glm::vec3(-5.0f, 0.0f, 0.0f));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(Spawner.HeldEntities(), 4u);
    Loop.Advance(1.0);
    Player->OnPickableResourceTrigger().Invoke(picked);
    razed.Destroy();
    // Of four crystals one was picked and two went with their farm, which leaves one. This count
    // is right without running a frame, while the held count is checked only after one.
    EXPECT_EQ(Spawner.LiveCrystals(), 1u) << "at once";
    Loop.RunFrames(1);
    EXPECT_EQ(Spawner.HeldEntities(), 2u) << "the razed ones by the end of the frame; the picked one is kept";
    EXPECT_EQ(Spawner.ReusableCrystals(), 0u) << "not while its effect shows";
    // Longer than the two seconds of the effect, after which the picked crystal moves from merely
    // held to reusable. The one at +5 still lies where it landed.
    Loop.Advance(2.1);
    EXPECT_EQ(Spawner.ReusableCrystals(), 1u);
    EXPECT_EQ(Spawner.LiveCrystals(), 1u);
    std::vector<glm::vec3> collectable;
    Spawner.ListCollectable(collectable);
    ASSERT_EQ(collectable.size(), 1u);
    EXPECT_NEAR(collectable[0].x, PlayerSpot().x + 5.0f, 1e-4f);
}

TEST_F(CrystalTest, HoursOfCrystalsLeaveNothingBehind) {
    Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(0.0f, 0.0f, 4.0f));
    Loop.RunFrames(1);
    // The baseline is taken with the farm already in place, so the comparison at the end is about
    // what the spawning left behind.
    const std::size_t objects = World.LiveObjectCount();
    // Three crystals every 0.6 s, each picked up as it lands (0.5 s) and
    // reusable 2 s later: never more than six batches' worth are held.
    std::size_t most = 0;
    for (int batch = 0; batch < 50; ++batch) {
        // The spots are 0, 0.3 and 0.6 away from the player, near enough for the standing player
        // to collect all three by contact.
        for (int i = 0; i < 3; ++i) Spawn(farm, PlayerSpot() + glm::vec3(0.3f * static_cast<float>(i), 0.0f, 0.0f));
        Loop.Advance(0.6);
        most = std::max(most, Spawner.HeldEntities());
        // A crystal is busy for about 0.5 s of jump and 2 s of effect. At a batch every 0.6 s that
        // is 2.5 / 0.6, a little over four batches, so six batches of three leave some room.
        ASSERT_LE(Spawner.HeldEntities(), 18u);
    }
    Loop.Advance(2.5);
    EXPECT_EQ(Crystals(), 150);
    EXPECT_EQ(Spawner.LiveCrystals(), 0u);
    EXPECT_EQ(Spawner.ReusableCrystals(), Spawner.HeldEntities()) << "all waiting to be used again";
    // The held count may neither grow nor shrink after its peak: crystals are reused from then on,
    // and waiting ones aren't thrown away.
    EXPECT_EQ(Spawner.HeldEntities(), most) << "none made once enough were waiting";
    Spawner.Dispose();
    Loop.RunFrames(1);
    // What is left beyond the start are the player's credit pop-ups, kept
    // for the next credit.
    int crystalsAndEffects = static_cast<int>(farm.ChildCount());
    // Crystals can be in two places, under the farm while in play or at the top of the scene once
    // parked, where shown effects are too. The count therefore starts with the farm's children and
    // adds the roots by name.
    for (std::size_t i = 0; i < World.RootCount(); ++i) {
        const std::string& name = World.Root(i).Name();
        crystalsAndEffects += name == "Crystal" || name == "PickupEffect" ? 1 : 0;
    }
    EXPECT_EQ(crystalsAndEffects, 0) << "crystals and effects all gone with the spawner";
    // Each pop-up made accounts for three objects, so with two made the world would hold six more
    // than at the start.
    EXPECT_EQ(World.LiveObjectCount(), objects + 3 * Player->Popups()->Made(ResourceType::Crystal));
}

// A crystal used again is a fresh one: it starts where the template puts it
// in its new farm's space, cannot be collected while it jumps, lands on its
// new spot, is picked up exactly once and shows its effect there.
TEST_F(CrystalTest, APickedUpCrystalSpawnedAgainElsewhereBehavesAsANewOne) {
    Engine::SceneObject& first = Farm(PlayerSpot() + glm::vec3(3.0f, 0.0f, 4.0f));
    Tidewren::CrystalView* crystal = Spawn(first, PlayerSpot() + glm::vec3(3.0f, 0.0f, 0.0f));
    ASSERT_NE(crystal, nullptr);
    // Read straight after the spawn, before a frame has moved the crystal, so these are the
    // template's own values to compare the reused crystal with.
    const glm::vec3 templateStart = crystal->Object().LocalPosition();
    const glm::quat templateRotation = crystal->Object().LocalRotation();
    const glm::vec3 templateScale = crystal->Object().LocalScale();
    Loop.Advance(1.0);
    Player->OnPickableResourceTrigger().Invoke(crystal);
    ASSERT_EQ(Crystals(), 1);
    EXPECT_EQ(Spawner.HeldEntities(), 1u);
    // Spawned while the effect shows: a second crystal is made.
    Engine::SceneObject& second = Farm(PlayerSpot() + glm::vec3(-3.0f, 0.0f, 4.0f));
    // The first crystal's effect has only just begun, so it isn't reusable yet and the spawner has
    // to make another.
    Tidewren::CrystalView* other = Spawn(second, PlayerSpot() + glm::vec3(-3.0f, 0.0f, 0.0f));
    EXPECT_NE(other, crystal);
    EXPECT_EQ(Spawner.HeldEntities(), 2u);
    Loop.Advance(1.0);
    Player->OnPickableResourceTrigger().Invoke(other);
    // Outlasts the effects of both pick-ups, which leaves two crystals waiting and makes the next
    // spawn a reuse.
    Loop.Advance(2.1);
    ASSERT_EQ(Effects(), 0);
    ASSERT_EQ(Spawner.ReusableCrystals(), 2u);

    const glm::vec3 spot = PlayerSpot() + glm::vec3(0.0f, 0.0f, -3.0f);
    Engine::SceneObject& third = Farm(PlayerSpot() + glm::vec3(0.0f, 0.0f, -6.0f));
    Tidewren::CrystalView* again = Spawn(third, spot);
    EXPECT_EQ(again, crystal) << "the first one, used again";
    EXPECT_EQ(Spawner.HeldEntities(), 2u);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&again->Object().Parent()[0], &third);
    EXPECT_TRUE(again->Object().IsActiveInHierarchy());
    EXPECT_FALSE(again->WasPickedUp());
    EXPECT_EQ(again->Object().LocalPosition(), templateStart) << "from where the template puts it";
    EXPECT_EQ(again->Object().LocalRotation(), templateRotation);
    EXPECT_EQ(again->Object().LocalScale(), templateScale);
    EXPECT_EQ(Spawner.LiveCrystals(), 1u);
    EXPECT_FALSE(again->IsCollectable());
    // 0.3 s is inside the 0.5 s jump, and the second wait brings it to 0.6 s, past the landing. A
    // collectable state left over from the first life would show here.
    Loop.Advance(0.3);
    EXPECT_FALSE(again->IsCollectable()) << "not while it jumps";
    Loop.Advance(0.3);
    ASSERT_TRUE(again->IsCollectable());
    EXPECT_NEAR(again->Object().Position().x, spot.x, 1e-4f);
    EXPECT_NEAR(again->Object().Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(again->Object().Position().z, spot.z, 1e-4f);
    // Looked up under the crystal, not in the scene: the effect left it at the pick-up and has to
    // be back, switched off, before it can be shown again.
    Engine::SceneObject* effect = again->Object().Find("PickupEffect");
    ASSERT_NE(effect, nullptr) << "its effect is back in it";
    EXPECT_FALSE(effect->IsActiveSelf());

    // Three reports in a row must count once, on top of the two earlier pick-ups. This shows that
    // the picked-up mark was cleared for reuse and is set again now.
    Player->OnPickableResourceTrigger().Invoke(again);
    Player->OnPickableResourceTrigger().Invoke(again);
    again->OnPickedUp();
    EXPECT_EQ(Crystals(), 3) << "one more, however many contacts report it";
    EXPECT_EQ(LightPulses(), 3);
    ASSERT_EQ(Effects(), 1);
    EXPECT_EQ(effect->Parent(), nullptr);
    EXPECT_NEAR(effect->Position().x, spot.x, 1e-4f) << "shown where it lay this time";
    EXPECT_NEAR(effect->Position().z, spot.z, 1e-4f);
    EXPECT_FALSE(again->Object().IsActiveInHierarchy());
    Loop.Advance(2.05);
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(Crystals(), 3);
}

// Walked into by the player, a crystal used again is collected by contact
// once more, exactly once.
TEST_F(CrystalTest, ACrystalUsedAgainIsCollectedByContactOnce) {
    Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(0.0f, 0.0f, 4.0f));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Tidewren::CrystalView* crystal = Spawn(farm, PlayerSpot());
        ASSERT_NE(crystal, nullptr);
        // Waits for the count to pass the rounds already credited: in round 2 it starts at 2 and
        // the loop stops at 3.
        for (int frame = 0; frame < 60 && Crystals() == round; ++frame) Loop.RunFrames(1);
        EXPECT_EQ(Crystals(), round + 1);
        // Lets the effect finish so that the next round finds this crystal reusable, which is why
        // one held crystal is enough for all rounds. It also leaves time for a wrong second credit
        // to appear.
        Loop.Advance(2.5);
        EXPECT_EQ(Crystals(), round + 1);
        EXPECT_EQ(Spawner.HeldEntities(), 1u);
    }
    EXPECT_EQ(LightPulses(), 3);
}

TEST_F(CrystalTest, TheTemplateNamesItsEffectAndCollider) {
    // Both names are paths from the crystal's root object. Here the effect sits two levels down
    // and the collider is on a child, so code that assumed the shipped layout would fail.
    Assets->AddFile("templates/odd_crystal.json", R"({
      "name": "OddCrystal",
      "components": [{ "type": "CrystalView", "parameters": { "pickupEffect": "Body/Flash", "collider": "Body" } }],
      "children": [
        { "name": "Body",
          "collider": { "shape": "sphere", "radius": 0.4, "trigger": true },
          "children": [ { "name": "Flash", "active": false, "mesh": { "shape": "sphere", "radius": 0.3 } } ] }
      ]
    })");
    Content.CrystalPrefab.Path = "templates/odd_crystal.json";
    // The fixture's spawner was already started by SetUp, with the shipped template. A second one
    // is needed to load the path set above.
    Tidewren::CrystalSpawner odd{{.Content = &Content, .Stock = nullptr, .Services = &Services}};
    auto start = odd.InitializeAsync();
    Loop.RunFrames(3);
    ASSERT_TRUE(start.IsDone());
    Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(3.0f, 0.0f, 4.0f));
    odd.SpawnCrystal(farm, farm.InverseTransformPoint(PlayerSpot() + glm::vec3(3.0f, 0.0f, 0.0f)), 1.0f, 0.25f);
    ASSERT_EQ(farm.ChildCount(), 1u);
    auto* crystal = farm.Child(0).GetComponent<Tidewren::CrystalView>();
    ASSERT_NE(crystal, nullptr);
    EXPECT_FALSE(crystal->IsCollectable());
    Loop.Advance(0.5);
    EXPECT_TRUE(crystal->IsCollectable()) << "the child's collider turned on";
    Player->OnPickableResourceTrigger().Invoke(crystal);
    Engine::SceneObject* flash = World.Find("Flash");
    ASSERT_NE(flash, nullptr) << "the named effect stands at the top of the scene";
    EXPECT_TRUE(flash->IsActiveInHierarchy());
    odd.Dispose();
}

}  // namespace

// A level's spawner on the game's stock puts its crystals away when it goes,
// whether they jumped, lay or had been picked up (its effect still showing):
// parked, not collectable, crediting nothing. The next level's spawner
// launches them again as new ones, without making any, and one whose farm
// went before the spawner is let go.
TEST_F(CrystalTest, CrystalsPutAwayByOneLevelAreLaunchedAsNewByTheNext) {
    // Declared outside the block below so that it outlives the first spawner and can hand its
    // crystals to the next.
    Tidewren::CrystalStock stock;
    // A failed ASSERT in a lambda leaves only the lambda; the test itself would go on.
    const auto startSpawner = [this](Tidewren::CrystalSpawner& spawner) {
        auto start = spawner.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    };
    // The new crystal is the farm's last child. This relies on the spawn having made one, so the
    // spawner must have been started.
    const auto spawn = [this](Tidewren::CrystalSpawner& spawner, Engine::SceneObject& farm, const glm::vec3& at) {
        spawner.SpawnCrystal(farm, farm.InverseTransformPoint(at), JumpHeight, JumpSeconds);
        return farm.Child(farm.ChildCount() - 1).GetComponent<Tidewren::CrystalView>();
    };
    glm::vec3 templateStart{0.0f};
    {
        Tidewren::CrystalSpawner first{{.Content = &Content, .Stock = &stock, .Services = &Services}};
        startSpawner(first);
        Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(6.0f, 0.0f, 6.0f));
        Tidewren::CrystalView* picked = spawn(first, farm, PlayerSpot() + glm::vec3(4.0f, 0.0f, 0.0f));
        templateStart = picked->Object().LocalPosition();
        Loop.Advance(1.0);
        Player->OnPickableResourceTrigger().Invoke(picked);
        ASSERT_EQ(Crystals(), 1);
        // The picked crystal's effect is still showing, so this spawn and the two after it each
        // make a new crystal instead of reusing that one.
        Tidewren::CrystalView* lying = spawn(first, farm, PlayerSpot() + glm::vec3(-4.0f, 0.0f, 0.0f));
        Loop.Advance(1.0);
        ASSERT_TRUE(lying->IsCollectable());
        Tidewren::CrystalView* jumping = spawn(first, farm, PlayerSpot() + glm::vec3(0.0f, 0.0f, 5.0f));
        Engine::SceneObject& gone = Farm(PlayerSpot() + glm::vec3(-6.0f, 0.0f, 6.0f));
        spawn(first, gone, PlayerSpot() + glm::vec3(-5.0f, 0.0f, 5.0f));
        gone.Destroy();
        // The frame lets the stock drop the crystal whose farm was destroyed, four made less one,
        // while the jumping one is still early in its jump.
        Loop.RunFrames(1);
        ASSERT_EQ(stock.Crystals().size(), 3u);
        // At this moment the three crystals are in three different states: effect showing, landed,
        // and in the air.
        first.Dispose();
        for (const Tidewren::CrystalView* crystal : {picked, lying, jumping}) {
            EXPECT_EQ(crystal->Object().Parent(), nullptr);
            EXPECT_FALSE(crystal->Object().IsActiveSelf());
            EXPECT_FALSE(crystal->IsCollectable());
        }
        EXPECT_TRUE(lying->IsReusable());
        EXPECT_TRUE(jumping->IsReusable());
        EXPECT_FALSE(picked->IsReusable()) << "its effect still shows";
        EXPECT_EQ(Effects(), 1);
        // The parked crystals no longer hang on the farm, so destroying it must not take them
        // along; the stock still has three afterwards.
        farm.Destroy();
        Loop.Advance(2.5);
        EXPECT_EQ(Effects(), 0);
        EXPECT_EQ(Crystals(), 1) << "putting away credits nothing";
    }
    ASSERT_EQ(stock.Crystals().size(), 3u);

    Tidewren::CrystalSpawner next{{.Content = &Content, .Stock = &stock, .Services = &Services}};
    startSpawner(next);
    // The new spawner counts the stock's crystals as its own to reuse, but none as live until it
    // launches them.
    EXPECT_EQ(next.ReusableCrystals(), 3u);
    EXPECT_EQ(next.LiveCrystals(), 0u);
    Engine::SceneObject& farm = Farm(PlayerSpot() + glm::vec3(0.0f, 0.0f, -6.0f));
    const glm::vec3 spot = PlayerSpot() + glm::vec3(0.0f, 0.0f, -3.0f);
    std::vector<Tidewren::CrystalView*> launched;
    for (int i = 0; i < 3; ++i) launched.push_back(spawn(next, farm, spot));
    EXPECT_EQ(stock.Crystals().size(), 3u) << "none made";
    for (Tidewren::CrystalView* crystal : launched) {
        EXPECT_EQ(crystal->Object().Parent(), &farm);
        EXPECT_TRUE(crystal->Object().IsActiveInHierarchy());
        EXPECT_EQ(crystal->Object().LocalPosition(), templateStart);
        EXPECT_FALSE(crystal->IsCollectable());
    }
    Loop.Advance(0.3);
    EXPECT_FALSE(launched[0]->IsCollectable()) << "not while it jumps";
    Loop.Advance(0.3);
    for (Tidewren::CrystalView* crystal : launched) {
        ASSERT_TRUE(crystal->IsCollectable());
        EXPECT_NEAR(crystal->Object().Position().x, spot.x, 1e-4f);
        EXPECT_NEAR(crystal->Object().Position().z, spot.z, 1e-4f);
        Player->OnPickableResourceTrigger().Invoke(crystal);
    }
    // One from the first level and three from this one.
    EXPECT_EQ(Crystals(), 4);
    EXPECT_EQ(LightPulses(), 4);
    next.Dispose();
    // Disposing a spawner only parks its crystals in the stock, so the stock has to be emptied on
    // its own.
    stock.Clear();
    EXPECT_TRUE(stock.Crystals().empty());
}

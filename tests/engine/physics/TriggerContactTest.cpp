#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/physics/PhysicsFixture.h"

namespace {

using Testing::Lines;

class TriggerContactTest : public Testing::PhysicsFixture {};

TEST_F(TriggerContactTest, EnterStayExitFollowTheOverlapStepByStep) {
    Make("Zone", {0, 0, 0}, Box({2, 1, 2}, true));
    Engine::SceneObject& ball = Make("Ball", {5, 0, 0}, Sphere(0.5f, false));
    struct Step {
        glm::vec3 BallAt;
        Lines Expected;
    };
    const Step steps[] = {
        {{5, 0, 0}, {}},
        {{1.2f, 0, 0}, {"Zone enter Ball", "Ball enter Zone"}},  // overlapping by 0.3
        {{0, 0, 0}, {"Zone stay Ball", "Ball stay Zone"}},
        {{0, 7, 0.5f}, {"Zone stay Ball", "Ball stay Zone"}},  // heights do not count
        {{0, 0, 1.6f}, {"Zone exit Ball", "Ball exit Zone"}},  // 0.1 clear
        {{0, 0, 1.6f}, {}},
        {{-1.4f, 0, 0}, {"Zone enter Ball", "Ball enter Zone"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        ball.SetPosition(steps[i].BallAt);
        EXPECT_EQ(StepTrace(), steps[i].Expected) << "step " << i;
    }
}

TEST_F(TriggerContactTest, StayComesOnEveryFixedStepOfTheLoop) {
    Make("Farm", {0, 0, 0}, Box({4, 1, 4}, true));
    Make("Player", {0, 0, 0}, Sphere(0.5f, false));
    Loop.Advance(1.0);  // 50 fixed steps
    EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "Farm enter Player"), 1);
    EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "Farm stay Player"), 49);
    EXPECT_EQ(Trace.size(), 100u);
}

// Enter and exit reach every component; stays only those that listen, from
// the step after they began to.
TEST_F(TriggerContactTest, StaysComeOnlyToComponentsThatListenForThem) {
    Make("Zone", {0, 0, 0}, Box({2, 1, 2}, true));
    Engine::SceneObject& ball = World.CreateObject("Ball");
    ball.AddComponent<Engine::Collider>(Physics, Sphere(0.5f, false));
    auto& recorder = ball.AddComponent<Testing::ContactRecorder>(Trace, false);
    EXPECT_FALSE(ball.ListensForTriggerStay());

    EXPECT_EQ(StepTrace(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(StepTrace(), (Lines{"Zone stay Ball"}));
    recorder.Listen();
    EXPECT_TRUE(ball.ListensForTriggerStay());
    EXPECT_EQ(StepTrace(), (Lines{"Zone stay Ball", "Ball stay Zone"}));
    ball.SetPosition({5, 0, 0});
    EXPECT_EQ(StepTrace(), (Lines{"Zone exit Ball", "Ball exit Zone"}));
}

TEST_F(TriggerContactTest, ContactsComeBeforeTheFixedStepSources) {
    Make("Zone", {0, 0, 0}, Box({2, 1, 2}, true));
    Make("Ball", {0, 0, 0}, Sphere(0.5f, false));
    auto source = Scheduler.EveryFixedStep([this] { Mark("fixed step"); });
    Loop.RunFrames(2);  // the second frame holds the first fixed step at 60 fps
    EXPECT_EQ(Trace, (Lines{"Zone enter Ball", "Ball enter Zone", "fixed step"}));
}

TEST_F(TriggerContactTest, ExitsThenEntersThenStaysEachInCreationOrder) {
    Engine::SceneObject& left = Make("Left", {-10, 0, 0}, Box({2, 1, 2}, true));
    Make("Right", {10, 0, 0}, Box({2, 1, 2}, true));
    Engine::SceneObject& walker = Make("Walker", {-10, 0, 0}, Sphere(0.5f, false));
    Engine::SceneObject& runner = Make("Runner", {10, 0, 0}, Sphere(0.5f, false));
    EXPECT_EQ(StepTrace(), (Lines{"Left enter Walker", "Walker enter Left", "Right enter Runner", "Runner enter Right"}));

    // The walker stays at Left and is joined by the runner; the runner leaves Right.
    runner.SetPosition({-10, 0, 0.5f});
    EXPECT_EQ(StepTrace(), (Lines{"Right exit Runner", "Runner exit Right",     // exits first
                                  "Left enter Runner", "Runner enter Left",     // then enters
                                  "Left stay Walker", "Walker stay Left"}))     // then stays
        << "two solids do not touch, so Walker and Runner never meet";
    (void)left;
    (void)walker;
}

TEST_F(TriggerContactTest, SolidsTouchingSolidsMakeNoContact) {
    Make("Rock", {0, 0, 0}, Box({2, 1, 2}, false));
    Make("Ball", {0, 0, 0}, Sphere(0.5f, false));
    EXPECT_EQ(StepTrace(), Lines{});
    EXPECT_EQ(Physics.ContactCount(), 0u);
}

// Two triggers meet only when one of them is on a body, an object with a
// character controller; the scenery's triggers lying in one another (a farm
// in a zone) never touch, however they got there.
TEST_F(TriggerContactTest, TriggersTouchTriggersOnlyWithABodyAmongThem) {
    struct Case {
        const char* What;
        bool SensorIsBody;
        bool MovedIn;  // the sensor comes from afar instead of starting inside
        Lines Expected;
    };
    const Case cases[] = {
        {"two triggers of the scenery", false, false, {}},
        {"a trigger moved into another", false, true, {}},
        {"a body's trigger in a trigger", true, false, {"Zone enter Sensor", "Sensor enter Zone"}},
        {"a body's trigger moved in", true, true, {"Zone enter Sensor", "Sensor enter Zone"}},
    };
    // The sensor's trigger stands 3 m off its object, so that a controller
    // at the object stays out of the zone and only the trigger reaches in.
    Engine::ColliderDesc reach = Sphere(0.5f, true);
    reach.Center = {3, 0, 0};
    const glm::vec3 inside(-2.5f, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Engine::SceneObject& zone = Make("Zone", {0, 0, 0}, Box({2, 1, 2}, true));
        Engine::SceneObject& sensor = Make("Sensor", c.MovedIn ? glm::vec3(9, 0, 0) : inside, reach);
        if (c.SensorIsBody) sensor.AddComponent<Engine::CharacterController>(Physics, 0.3f, 1.8f);
        if (c.MovedIn) {
            EXPECT_EQ(StepTrace(), Lines{});
            sensor.SetPosition(inside);
        }
        EXPECT_EQ(StepTrace(), c.Expected);
        EXPECT_EQ(Physics.ContactCount(), c.Expected.empty() ? 0u : 1u);
        World.Destroy(zone);
        World.Destroy(sensor);
        StepTrace();
    }
}

// A controller that joins an object whose trigger already lies in another
// trigger makes the contact begin on the next step, without any move.
TEST_F(TriggerContactTest, ATriggerWhoseObjectBecomesABodyMeetsTheTriggersItLiesIn) {
    Make("Zone", {0, 0, 0}, Box({2, 1, 2}, true));
    Engine::ColliderDesc reach = Sphere(0.5f, true);
    reach.Center = {3, 0, 0};  // the controller, at the object, stays out of the zone
    Engine::SceneObject& player = Make("Player", {-2.5f, 0, 0}, reach);
    EXPECT_EQ(StepTrace(), Lines{});
    EXPECT_EQ(StepTrace(), Lines{});
    player.AddComponent<Engine::CharacterController>(Physics, 0.3f, 1.8f);
    EXPECT_EQ(StepTrace(), (Lines{"Zone enter Player", "Player enter Zone"}));
    EXPECT_EQ(StepTrace(), (Lines{"Zone stay Player", "Player stay Zone"}));
}

TEST_F(TriggerContactTest, AnObjectWithTwoCollidersMakesOneContact) {
    Make("Zone", {0, 0, 0}, Box({4, 1, 4}, true));
    Engine::SceneObject& twin = Make("Twin", {0, 0, 0}, Sphere(0.5f, false));
    Engine::ColliderDesc second = Sphere(0.5f, true);
    second.Center = {3, 0, 0};
    twin.AddComponent<Engine::Collider>(Physics, second);
    twin.AddComponent<Engine::CharacterController>(Physics, 0.5f, 2.0f);  // its trigger meets the zone's

    EXPECT_EQ(StepTrace(), (Lines{"Zone enter Twin", "Twin enter Zone"}));
    EXPECT_EQ(Physics.ContactCount(), 1u);
    twin.SetPosition({-3.2f, 0, 0});  // only the second collider still overlaps
    EXPECT_EQ(StepTrace(), (Lines{"Zone stay Twin", "Twin stay Zone"}));
    twin.SetPosition({20, 0, 0});
    EXPECT_EQ(StepTrace(), (Lines{"Zone exit Twin", "Twin exit Zone"}));
}

TEST_F(TriggerContactTest, AnObjectNeverTouchesItself) {
    Engine::SceneObject& player = Make("Player", {0, 0, 0}, Sphere(0.5f, false));
    player.AddComponent<Engine::Collider>(Physics, Sphere(1.0f, true));
    EXPECT_EQ(StepTrace(), Lines{});
}

// A collider entering the world while something already overlaps it: the
// contact begins on the next step, not during the call.
TEST_F(TriggerContactTest, EnteringTheWorldWhileOverlappingGivesEnterOnTheNextStep) {
    struct Case {
        const char* How;
        void (*Prepare)(Engine::SceneObject& crystal, Engine::SceneObject& holder);
        void (*Enter)(Engine::SceneObject& crystal, Engine::SceneObject& holder);
    };
    const Case cases[] = {
        {"enabling the collider",
         [](Engine::SceneObject& c, Engine::SceneObject&) { c.GetComponent<Engine::Collider>()->SetEnabled(false); },
         [](Engine::SceneObject& c, Engine::SceneObject&) { c.GetComponent<Engine::Collider>()->SetEnabled(true); }},
        {"activating the object", [](Engine::SceneObject& c, Engine::SceneObject&) { c.SetActive(false); },
         [](Engine::SceneObject& c, Engine::SceneObject&) { c.SetActive(true); }},
        {"activating a parent", [](Engine::SceneObject&, Engine::SceneObject& h) { h.SetActive(false); },
         [](Engine::SceneObject&, Engine::SceneObject& h) { h.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        Engine::SceneObject& player = Make("Player", {0, 0, 0}, Sphere(0.5f, true));
        Engine::SceneObject& holder = World.CreateObject("Holder");
        Engine::SceneObject& crystal = Make("Crystal", {0.3f, 0, 0}, Sphere(0.3f, false), &holder);
        c.Prepare(crystal, holder);
        EXPECT_EQ(StepTrace(), Lines{});
        EXPECT_EQ(StepTrace(), Lines{});
        Trace.clear();
        c.Enter(crystal, holder);
        EXPECT_EQ(Trace, Lines{}) << "nothing during the call";
        EXPECT_EQ(StepTrace(), (Lines{"Player enter Crystal", "Crystal enter Player"}));
        EXPECT_EQ(StepTrace(), (Lines{"Player stay Crystal", "Crystal stay Player"}));
        World.Destroy(player);
        World.Destroy(holder);
        StepTrace();
    }
}

TEST_F(TriggerContactTest, InactiveParentsSilenceTheirChildren) {
    Engine::SceneObject& zone = World.CreateObject("ZoneRoot");
    Engine::SceneObject& area = World.CreateObject("Content", &zone);
    Make("Area", {0, 0, 0}, Box({2, 1, 2}, true), &area);
    zone.SetActive(false);
    Make("Player", {0, 0, 0}, Sphere(0.5f, false));

    EXPECT_EQ(StepTrace(), Lines{});
    EXPECT_EQ(Physics.ColliderCount(), 1u);
    std::array<Engine::Collider*, 4> found{};
    EXPECT_EQ(Physics.OverlapSphere({0, 0, 0}, 1.0f, found), 1u) << "only the player's collider";

    zone.SetActive(true);
    EXPECT_EQ(StepTrace(), (Lines{"Area enter Player", "Player enter Area"}));
}

TEST_F(TriggerContactTest, LeavingTheWorldWhileInsideGivesExitToTheOtherSideOnly) {
    struct Case {
        const char* How;
        void (*Leave)(Engine::Scene& scene, Engine::SceneObject& crystal);
        const char* Exit;
    };
    const Case cases[] = {
        {"deactivated", [](Engine::Scene&, Engine::SceneObject& c) { c.SetActive(false); }, "Player exit Crystal"},
        {"collider disabled", [](Engine::Scene&, Engine::SceneObject& c) { c.GetComponent<Engine::Collider>()->SetEnabled(false); },
         nullptr},
        {"destroyed", [](Engine::Scene& s, Engine::SceneObject& c) { s.Destroy(c); }, "Player exit (destroyed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        Engine::SceneObject& player = Make("Player", {0, 0, 0}, Sphere(0.5f, true));
        Engine::SceneObject& crystal = Make("Crystal", {0, 0, 0}, Sphere(0.3f, false));
        StepTrace();
        Trace.clear();
        c.Leave(World, crystal);
        EXPECT_EQ(Trace, Lines{}) << "exits wait for the step";
        if (c.Exit != nullptr) {
            EXPECT_EQ(StepTrace(), Lines{c.Exit});
        } else {
            // The object is still active, so both sides hear it.
            EXPECT_EQ(StepTrace(), (Lines{"Player exit Crystal", "Crystal exit Player"}));
        }
        EXPECT_EQ(StepTrace(), Lines{});
        EXPECT_EQ(Physics.ContactCount(), 0u);
        World.Destroy(player);
        if (!crystal.IsDestroyed()) World.Destroy(crystal);
        Loop.RunFrames(1);  // frees them
        Trace.clear();
    }
}

TEST_F(TriggerContactTest, DeactivatingAndReactivatingBetweenStepsChangesNothing) {
    Make("Zone", {0, 0, 0}, Box({2, 1, 2}, true));
    Engine::SceneObject& ball = Make("Ball", {0, 0, 0}, Sphere(0.5f, false));
    StepTrace();
    ball.SetActive(false);
    ball.SetActive(true);
    EXPECT_EQ(StepTrace(), (Lines{"Zone stay Ball", "Ball stay Zone"}));
}

// Picks crystals up (destroys them) as soon as they touch.
class Picker : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::SceneObject& other) override {
        if (other.Name() == "Crystal") other.Destroy();
    }
};

TEST_F(TriggerContactTest, AnObjectDestroyedByACallbackHearsNothingMore) {
    Engine::SceneObject& player = Make("Player", {0, 0, 0}, Sphere(0.5f, true));
    player.AddComponent<Engine::CharacterController>(Physics, 0.3f, 1.8f);
    player.AddComponent<Picker>();
    Engine::SceneObject& crystal = Make("Crystal", {0, 0, 0}, Sphere(0.3f, false));
    Make("Farm", {0, 0, 0}, Box({4, 1, 4}, true));  // the crystal also lies in the farm

    // Player (1) and Crystal (2) come first; the crystal is gone before its
    // own enter, and before its contact with the farm is delivered.
    EXPECT_EQ(StepTrace(), (Lines{"Player enter Crystal", "Player enter Farm", "Farm enter Player"}));
    EXPECT_TRUE(crystal.IsDestroyed());
    EXPECT_EQ(StepTrace(), (Lines{"Player exit (destroyed)", "Player stay Farm", "Farm stay Player"}))
        << "the farm never heard the crystal enter, so it hears no exit either";
}

TEST_F(TriggerContactTest, FreedObjectsLeaveNoTraceInLaterSteps) {
    Make("Zone", {0, 0, 0}, Box({2, 1, 2}, true));
    for (int round = 0; round < 3; ++round) {
        Engine::SceneObject& ball = Make("Ball", {0, 0, 0}, Sphere(0.5f, false));
        Loop.RunFrames(3);
        ball.Destroy();
        Loop.RunFrames(3);  // freed at the end of the first of these frames
    }
    EXPECT_EQ(Physics.ColliderCount(), 1u);
    EXPECT_EQ(Physics.ContactCount(), 0u);
    EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "Zone exit (destroyed)"), 3);
}

}  // namespace

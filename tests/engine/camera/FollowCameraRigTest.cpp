/*
 * Builds a follow camera from a JSON template or from plain settings, moves its target in
 * simulated time and compares the resulting pose with values worked out by hand. The usual path is
 * to parse, instantiate into the shared World, set a target, advance the loop and read the camera
 * object. Long waits stand for arrival: 3 s is twelve time constants of the template's 0.25 s
 * damping, so what is left of a jump lies below the tolerances. The last tests cover parameter
 * checks and the camera made when a scene has none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/CameraComponents.h"
#include "engine/camera/FollowCameraRig.h"
#include "engine/camera/SceneCamera.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateInstantiator.h"
#include "support/LoopFixture.h"

namespace {

// The camera template of a level: a rig above and behind, 0.25 s damping.
constexpr const char* CameraTemplate = R"({
  "name": "Camera",
  "position": [4, 12, -10],
  "rotation": [40, 10, 0],
  "components": [
    { "type": "Camera", "parameters": { "fieldOfView": 45 } },
    { "type": "FollowCamera", "parameters": {
        "offset": [0, 9, -8], "lookOffset": [0, 1, 0], "damping": 0.25, "lookDamping": 0.1 } }
  ]
})";

class FollowCameraRigTest : public Testing::LoopFixture {
protected:
    // Parsing a template is handed this Registry, so the component types have to be in it before a
    // test calls Instantiate.
    FollowCameraRigTest() { Engine::RegisterCameraComponents(Registry); }

    // Adds another camera object to World on each call and returns its rig. The text must name a
    // FollowCamera component, because the pointer from GetComponent is dereferenced unchecked. The
    // reference is good only as long as that object lives.
    Engine::FollowCameraRig& Instantiate(const char* text = CameraTemplate) {
        const auto objectTemplate = Engine::ParseObjectTemplate(text, "templates/camera.json", Registry);
        return *Instantiator.Instantiate(objectTemplate).GetComponent<Engine::FollowCameraRig>();
    }

    // World is built on the fixture's Scheduler, and Instantiator on World and Registry, so these
    // members have to stay in this order.
    Engine::ComponentRegistry Registry;
    Engine::Scene World{Scheduler};
    Engine::TemplateInstantiator Instantiator{World, Registry, nullptr};
};

// The angle is in radians. Rounding can push the dot product of two unit vectors just past 1,
// where acos gives NaN, hence the clamp. Neither vector may be zero, as it could not be
// normalized.
float AngleBetween(glm::vec3 a, glm::vec3 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

TEST_F(FollowCameraRigTest, WithoutATargetItHoldsItsTemplatePose) {
    Engine::FollowCameraRig& rig = Instantiate();
    Engine::SceneObject& camera = rig.Object();
    const glm::vec3 position = camera.Position();
    const glm::quat rotation = camera.Rotation();
    EXPECT_EQ(position, glm::vec3(4, 12, -10));
    ASSERT_NE(camera.GetComponent<Engine::Camera>(), nullptr);
    EXPECT_FLOAT_EQ(camera.GetComponent<Engine::Camera>()->Lens().FieldOfViewDegrees, 45.0f);

    // The comparisons after this are exact: a rig without a target must not write the pose at all,
    // not even with a rounding difference.
    Loop.Advance(2.0);
    EXPECT_EQ(camera.Position(), position);
    EXPECT_EQ(camera.Rotation(), rotation);

    // A target that is destroyed counts as none.
    Engine::SceneObject& player = World.CreateObject("Player");
    player.SetPosition({30, 0, 30});
    rig.SetTarget(player.Handle());
    // 0.1 s against a damping of 0.25 s covers 1 - exp(-0.4), about a third of the way, so the
    // camera is still between its template pose and the goal when the player goes.
    Loop.Advance(0.1);
    const glm::vec3 partway = camera.Position();
    EXPECT_NE(partway, position);
    player.Destroy();
    Loop.Advance(1.0);
    EXPECT_EQ(camera.Position(), partway) << "it stays where it was";
    // SetTarget sets the follow and the look-at target together, so an empty handle has to clear
    // both.
    rig.SetTarget({});
    EXPECT_FALSE(rig.Follow());
    EXPECT_FALSE(rig.LookAt());
}

TEST_F(FollowCameraRigTest, DampingIsAnExponentialApproachAtAnyFrameRate) {
    // After `damping` seconds the camera has covered 1 - 1/e of a jump, at
    // 60 and at 25 frames per second alike.
    for (const int fps : {60, 25}) {
        // The rate is given when a loop is built, so each rate gets its own loop and world. 0.4 s
        // is 24 frames at 60 fps and 10 at 25, whole numbers, so both runs are measured at the
        // same simulated time.
        Engine::LoopSettings settings;
        settings.HeadlessFps = fps;
        Engine::MainLoop loop(Log, settings);
        Engine::Scene world(loop.GetScheduler());
        Engine::SceneObject& camera = world.CreateObject("Camera");
        Engine::FollowCameraSettings rigSettings;
        rigSettings.Offset = {0, 10, -10};
        rigSettings.Damping = 0.4f;
        auto& rig = camera.AddComponent<Engine::FollowCameraRig>(rigSettings);
        EXPECT_NE(camera.GetComponent<Engine::Camera>(), nullptr) << "the rig brings its camera";
        Engine::SceneObject& player = world.CreateObject("Player");
        rig.SetFollow(player.Handle());
        // Places the camera at its offset at once, without damping, so the jump measured below
        // starts from x = 0.
        rig.SnapToTargets();
        EXPECT_EQ(camera.Position(), glm::vec3(0, 10, -10));

        player.SetPosition({10, 0, 0});
        loop.Advance(0.4);
        // The goal went from x = 0 to 10, and one time constant should cover about 6.32 of it. A
        // fixed fraction per frame would end differently after 24 steps than after 10, while a
        // factor of exp(-dt / damping) multiplies up to the same value.
        const float covered = (camera.Position().x - 0.0f) / 10.0f;
        EXPECT_NEAR(covered, 1.0f - std::exp(-1.0f), 1e-3) << fps << " fps";
        EXPECT_FLOAT_EQ(camera.Position().y, 10.0f) << "no drift on an axis that did not move";
        // Together with the first 0.4 s this makes 4 s, ten times the damping, which leaves 10 *
        // exp(-10), about 0.00045, of the jump.
        loop.Advance(3.6);
        EXPECT_NEAR(camera.Position().x, 10.0f - 10.0f * std::exp(-10.0f), 1e-3) << "ten time constants in";
    }
}

TEST_F(FollowCameraRigTest, ConvergesOnAMovingTargetAndLooksAtIt) {
    Engine::FollowCameraRig& rig = Instantiate();
    Engine::SceneObject& camera = rig.Object();
    Engine::SceneObject& player = World.CreateObject("Player");
    rig.SetTarget(player.Handle());

    // The player walks along +z at 4 m/s for two seconds, then stops.
    Engine::Subscription walking = Scheduler.EveryFrame([&] {
        // A step of 4/60 m is 4 m/s only at 60 frames per second. After two seconds the callback
        // still runs but leaves the player where it is.
        if (Loop.Time().TimeSeconds() <= 2.0) player.SetPosition(player.Position() + glm::vec3(0, 0, 4.0f / 60.0f));
    });
    std::vector<float> gaps;
    // Four steps of 0.5 s end together with the walk, so gaps[3] is the lag behind a goal that was
    // moving until then. The gap is taken to DesiredPosition, the place the camera is heading for.
    for (int i = 0; i < 4; ++i) {
        Loop.Advance(0.5);
        gaps.push_back(glm::length(camera.Position() - rig.DesiredPosition()));
    }
    // While walking the lag settles at speed x damping (1 m); the lag after
    // the start (a cut of ~9 m) shrinks all the way.
    EXPECT_GT(gaps[0], gaps[3]);
    EXPECT_NEAR(gaps[3], 1.0f, 0.05f) << "steady lag behind a walker";
    // Twelve time constants after the stop, the 1 m lag has shrunk to about exp(-12) m.
    Loop.Advance(3.0);
    EXPECT_LT(glm::length(camera.Position() - (player.Position() + glm::vec3(0, 9, -8))), 1e-3f);
    // The aim is the player plus the template's lookOffset, one metre above its origin. From this
    // distance, looking at the origin instead would miss the tolerance by far.
    const glm::vec3 toPlayer = player.Position() + glm::vec3(0, 1, 0) - camera.Position();
    EXPECT_LT(AngleBetween(camera.Forward(), toPlayer), 1e-3f) << "it looks at the player";
    // A sideways axis with no vertical part means the camera has no roll.
    EXPECT_LT(std::abs(camera.Right().y), 1e-4f) << "the horizon stays level";
}

TEST_F(FollowCameraRigTest, FollowAndLookAtTargetsAreIndependent) {
    Engine::FollowCameraRig& rig = Instantiate();
    Engine::SceneObject& camera = rig.Object();
    const glm::quat rotation = camera.Rotation();
    Engine::SceneObject& player = World.CreateObject("Player");
    player.SetPosition({5, 0, 5});
    rig.SetFollow(player.Handle());
    Loop.Advance(3.0);
    // The player at (5, 0, 5) plus the offset (0, 9, -8) gives this point.
    EXPECT_LT(glm::length(camera.Position() - glm::vec3(5, 9, -3)), 1e-3f);
    EXPECT_EQ(camera.Rotation(), rotation) << "no look-at target: the rotation is the template's";

    Engine::SceneObject& ship = World.CreateObject("Ship");
    ship.SetPosition({-20, 0, 10});
    // Follow stays on the player, so the camera turns towards the ship from where it stands. The 2
    // s that follow are twenty times the lookDamping of 0.1 s.
    rig.SetLookAt(ship.Handle());
    Loop.Advance(2.0);
    EXPECT_LT(AngleBetween(camera.Forward(), ship.Position() + glm::vec3(0, 1, 0) - camera.Position()), 1e-3f);
}

TEST_F(FollowCameraRigTest, ADisabledRigDoesNotMove) {
    Engine::FollowCameraRig& rig = Instantiate();
    Engine::SceneObject& player = World.CreateObject("Player");
    rig.SetTarget(player.Handle());
    rig.SetEnabled(false);
    Loop.Advance(1.0);
    EXPECT_EQ(rig.Object().Position(), glm::vec3(4, 12, -10));
    // The target is not set again, so movement from here on also shows that disabling the rig kept
    // it.
    rig.SetEnabled(true);
    Loop.Advance(1.0);
    EXPECT_NE(rig.Object().Position(), glm::vec3(4, 12, -10));
}

TEST_F(FollowCameraRigTest, DistanceAndAngleDescribeTheOffset) {
    Engine::FollowCameraRig& rig = Instantiate(R"({ "name": "Camera", "components": [
        { "type": "FollowCamera", "parameters": { "distance": 10, "angle": [30, 0], "damping": 0 } } ] })");
    // A distance of 10 at a pitch of 30 degrees splits into a height of 10 * sin 30 = 5 and a
    // reach of 10 * cos 30, about 8.66, which a yaw of 0 puts on -z.
    EXPECT_NEAR(rig.Settings().Offset.x, 0.0f, 1e-5);
    EXPECT_NEAR(rig.Settings().Offset.y, 5.0f, 1e-4) << "sin 30 above";
    EXPECT_NEAR(rig.Settings().Offset.z, -10.0f * std::sqrt(3.0f) / 2.0f, 1e-4) << "cos 30 behind";
    const glm::vec3 turned = Engine::OffsetFromAngle(10.0f, 30.0f, 90.0f);
    EXPECT_NEAR(turned.x, -10.0f * std::sqrt(3.0f) / 2.0f, 1e-4) << "a yaw of 90 looks along +x from -x";
    EXPECT_NEAR(turned.z, 0.0f, 1e-4);

    Engine::SceneObject& player = World.CreateObject("Player");
    player.SetPosition({1, 0, 2});
    rig.SetFollow(player.Handle());
    // A single frame has to be enough with a damping of 0, which must also not end in a division
    // by zero.
    Loop.RunFrames(1);
    EXPECT_LT(glm::length(rig.Object().Position() - (player.Position() + rig.Settings().Offset)), 1e-4f)
        << "damping 0 snaps";
}

// A visit to a place blends the framing from the player to the place by
// its weight: at 1 the camera aims at the place from the zoomed distance, a
// weight past 1 (an overshooting ease) frames no farther, and 0 is the
// player again, whoever the targets are.
TEST_F(FollowCameraRigTest, AFramedPointPullsTheCameraByItsWeight) {
    // Weight is what the test asks for and Blend what it should amount to: 1.4 counts as 1 and
    // -0.3 as 0.
    struct Case {
        float Weight;
        float Blend;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.4f, 1.0f}, {-0.3f, 0.0f}};
    const glm::vec3 place{10.0f, 0.0f, 20.0f};
    constexpr float Zoom = 2.0f;
    for (const Case& c : cases) {
        Engine::FollowCameraRig& rig = Instantiate();
        Engine::SceneObject& player = World.CreateObject("Player");
        player.SetPosition({1.0f, 0.0f, -2.0f});
        rig.SetTarget(player.Handle());
        rig.SnapToTargets();
        rig.SetFramedPoint({.Point = place, .Weight = c.Weight, .Zoom = Zoom});
        Loop.Advance(3.0);
        const Engine::FollowCameraSettings& settings = rig.Settings();
        // With the template's offsets this is (10, 0, 20) + (0, 8, -8) * 2 = (10, 16, 4), while
        // the player's own framing is (1, 9, -10). A weight of 0.5 therefore expects the camera at
        // (5.5, 12.5, -3), aimed at (5.5, 0.5, 9).
        const glm::vec3 framed = place + (settings.Offset - settings.LookOffset) * Zoom;
        const glm::vec3 expected = glm::mix(player.Position() + settings.Offset, framed, c.Blend);
        EXPECT_LT(glm::length(rig.Object().Position() - expected), 1e-3f) << "weight " << c.Weight;
        const glm::vec3 aim = glm::mix(player.Position() + settings.LookOffset, place, c.Blend);
        EXPECT_LT(AngleBetween(rig.Object().Forward(), aim - rig.Object().Position()), 1e-3f) << "weight " << c.Weight;
        EXPECT_EQ(rig.Follow().Get(), &player) << "a visit leaves the targets alone";
        // The cases share World, so both objects go before the next case adds its own camera and
        // player.
        rig.Object().Destroy();
        player.Destroy();
    }

    // With no target at all the camera leaves its template pose for the
    // place, and stays where the visit left it once the weight is 0 again.
    Engine::FollowCameraRig& alone = Instantiate();
    alone.SetFramedPoint({.Point = place, .Weight = 1.0f, .Zoom = 1.0f});
    Loop.Advance(3.0);
    // At a zoom of 1 this is (10, 0, 20) + (0, 8, -8) = (10, 8, 12).
    const glm::vec3 there = place + alone.Settings().Offset - alone.Settings().LookOffset;
    EXPECT_LT(glm::length(alone.Object().Position() - there), 1e-3f);
    alone.SetFramedPoint({});
    Loop.Advance(1.0);
    EXPECT_LT(glm::length(alone.Object().Position() - there), 1e-3f);
}

TEST_F(FollowCameraRigTest, BadParametersAreRefusedWhenTheTemplateIsRead) {
    // Field is the parameter the error must name. When half of a pair is given, that is the absent
    // half: a distance alone is reported under angle, an angle alone under distance.
    struct Case {
        const char* Component;
        const char* Parameters;
        const char* Field;
    };
    const Case cases[] = {
        {"FollowCamera", R"({"offset": [0, 1]})", "offset"},
        {"FollowCamera", R"({"offset": [0, 1, 2], "distance": 3, "angle": [1, 2]})", "offset"},
        {"FollowCamera", R"({"distance": 3})", "angle"},
        {"FollowCamera", R"({"angle": [30, 0]})", "distance"},
        {"FollowCamera", R"({"distance": -3, "angle": [30, 0]})", "distance"},
        {"FollowCamera", R"({"damping": -0.1})", "damping"},
        {"FollowCamera", R"({"lookDamping": "fast"})", "lookDamping"},
        {"FollowCamera", R"({"target": "Player"})", "target"},
        {"Camera", R"({"fieldOfView": 0})", "fieldOfView"},
        {"Camera", R"({"near": 5, "far": 2})", "far"},
        {"Camera", R"({"near": 0})", "near"},
    };
    for (const Case& c : cases) {
        try {
            // Validate needs just a component name and its parameters, so no object is made.
            // Reaching the next line means the bad value was accepted.
            Registry.Validate(c.Component, nlohmann::ordered_json::parse(c.Parameters));
            ADD_FAILURE() << c.Component << " accepted " << c.Parameters;
        } catch (const Engine::ComponentParameterError& error) {
            EXPECT_EQ(error.Field(), c.Field) << c.Parameters << ": " << error.what();
        }
    }
}

TEST_F(FollowCameraRigTest, EnsureCameraMakesTheRenderersDefaultViewOnlyWhenNeeded) {
    const glm::vec3 point{3, 0, 2};
    const glm::vec2 size{540, 960};
    // Taken while the scene has no camera, so this is the default view that the camera made below
    // has to reproduce.
    const glm::vec3 before = Engine::SceneCameraView(World, size).WorldToScreen(point, size);
    EXPECT_EQ(Engine::FindSceneCamera(World), nullptr);

    Engine::Camera& made = Engine::EnsureCamera(World);
    EXPECT_EQ(made.Object().Name(), "Main Camera");
    EXPECT_EQ(Engine::FindSceneCamera(World), &made.Object());
    const glm::vec3 after = Engine::SceneCameraView(World, size).WorldToScreen(point, size);
    EXPECT_LT(glm::length(after - before), 1e-3f) << "the picture does not change";
    EXPECT_EQ(&Engine::EnsureCamera(World), &made) << "a second call finds it";
    EXPECT_EQ(World.RootCount(), 1u);

    // A level camera (active, enabled) is found first; an inactive one is not.
    made.Object().SetActive(false);
    // The first camera is switched off but still in World, so EnsureCamera has to pass it over and
    // return the template's camera instead of making another.
    Engine::FollowCameraRig& rig = Instantiate();
    EXPECT_EQ(&Engine::EnsureCamera(World).Object(), &rig.Object());
}

}  // namespace

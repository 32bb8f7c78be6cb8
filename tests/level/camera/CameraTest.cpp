/*
 * Runs a camera entity and a player through the frame loop and checks how the camera follows, and
 * how it leaves the player to show an opened zone or the ship. Signals go in through the inherited
 * inputs; results are read from the rig's position, its framing weight (0 on the player, 1 on the
 * place shown) and the number of places waiting. StartLevel brings up the camera, then the player,
 * and raises the load signal last, since places announced earlier are not shown. Times come from
 * the loop's clock, so a visit's length can be checked to within a few frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/camera/FollowCameraRig.h"
#include "level/camera/CameraEntity.h"
#include "level/camera/CameraInputs.h"
#include "level/player/PlayerFixture.h"
#include "support/AllocationCounter.h"

namespace {

// The camera is made before the player, as the level builds them.
class CameraTest : public Testing::PlayerFixture, public Testing::CameraInputs {
protected:
    CameraTest() {
        Content.CameraPrefabRef.Path = "templates/camera_rig.json";
        Ship("templates/camera_rig.json");
    }
    // Disposed here, while the inputs and services it holds pointers to are still there.
    ~CameraTest() override { Camera.Dispose(); }

    // Loading takes frames, so the loop is stepped until the start is done, for 30 frames at most.
    // A failed ASSERT leaves just this helper and not the test, which is why tests check the view
    // again before using it.
    void StartCamera() {
        auto start = Camera.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }

    // The camera and the player of a loaded level, the camera settled on the
    // standing player.
    void StartLevel() {
        StartCamera();
        StartPlayer();
        ASSERT_NE(Camera.View(), nullptr);
        ASSERT_NE(Camera.View()->Reveals(), nullptr);
        OnLevelLoaded.Invoke();
        Loop.Advance(1.0);
    }
    Engine::FollowCameraRig& Rig() const { return *Camera.View()->Rig(); }
    const Tidewren::CameraReveals& Reveals() const { return *Camera.View()->Reveals(); }
    // Where the camera stands when it frames `place` fully.
    glm::vec3 Framing(const glm::vec3& place) const {
        // Offset minus LookOffset runs from the point looked at to the camera, so scaling it by
        // Zoom changes the distance but keeps the viewing angle. With a difference of (0, 10, -10)
        // and a Zoom of 0.8, the camera would stand at place + (0, 8, -8).
        const Engine::FollowCameraSettings& settings = Rig().Settings();
        return place + (settings.Offset - settings.LookOffset) * Reveals().Settings().Zoom;
    }
    float FromFraming(const glm::vec3& place) const { return glm::length(Rig().Object().Position() - Framing(place)); }
    // Distance from the spot the camera takes behind a standing player; near 0 once the follow has
    // settled.
    float FromPlayer() const {
        return glm::length(Rig().Object().Position() - (PlayerObject()->Position() + Rig().Settings().Offset));
    }
    double Now() const { return Loop.Time().TimeSeconds(); }
    // Radians between where the camera looks and `point`.
    float AngleTo(const glm::vec3& point) const {
        const glm::vec3 toward = glm::normalize(point - Rig().Object().Position());
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN and the comparison in the test would fail; the clamp prevents that.
        return std::acos(std::clamp(glm::dot(Rig().Object().Forward(), toward), -1.0f, 1.0f));
    }
    // Each record has its own allocation, so a reference returned earlier stays valid when a later
    // call makes the vector grow. Tests hold two zones at once and hand their addresses to the
    // camera.
    Tidewren::ZoneConfigData& Zone(const glm::vec3& at, bool last = false) {
        auto record = std::make_unique<Tidewren::ZoneConfigData>();
        record->Position = at;
        record->LastZone = last;
        Zones.push_back(std::move(record));
        return *Zones.back();
    }

    // Within this of the framing the camera has arrived (it eases in).
    static constexpr float Arrived = 0.3f;
    // A leg of a visit begins on the frame its part before ended, so each
    // may start up to a frame late.
    static constexpr double Frame = 1.0 / 60.0;
    // After a visit ends, the follow's own damping settles in this long.
    static constexpr double Settle = 1.5;

    // Declared before Camera, so the records are destroyed after the entity that was given
    // pointers to them.
    std::vector<std::unique_ptr<Tidewren::ZoneConfigData>> Zones;
    // Takes the addresses of members of both base classes, which are built before it. The template
    // path is filled in afterwards, in the constructor body, and so has to be in place before
    // StartCamera runs.
    Tidewren::CameraEntity Camera{For(&PlayerTransform, &Content, &Services)};
};

TEST_F(CameraTest, PicksUpThePlayerBuiltAfterIt) {
    StartCamera();
    ASSERT_NE(Camera.View(), nullptr);
    Engine::FollowCameraRig* rig = Camera.View()->Rig();
    ASSERT_NE(rig, nullptr);
    // The rig exists but has no target: the player transform is still empty, and the camera has to
    // pick the player up when it is set.
    EXPECT_FALSE(rig->Follow().IsAlive()) << "no player yet";
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    EXPECT_EQ(rig->Follow().Get(), PlayerObject());
    EXPECT_EQ(rig->LookAt().Get(), PlayerObject());
    Joystick.SetValue({0.0f, 1.0f});
    Loop.Advance(1.0);
    Joystick.SetValue({0.0f, 0.0f});
    // Two seconds of standing still let the damping close the gap left by the walk, or the 0.01
    // tolerance below would not hold.
    Loop.Advance(2.0);
    const glm::vec3 behind = rig->Object().Position() - PlayerObject()->Position();
    EXPECT_NEAR(glm::length(behind - rig->Settings().Offset), 0.0f, 0.01f) << "it caught up with the player";
}

TEST_F(CameraTest, WithoutAPlayerTemplateTheCameraStaysOnItsTemplatePose) {
    // Nothing was served under this name, so the player's template cannot be loaded and no player
    // object comes into the scene.
    Content.PlayerData.PlayerPrefabRef.Path = "templates/missing.json";
    StartCamera();
    ASSERT_NE(Camera.View(), nullptr);
    Engine::SceneObject& rig = Camera.View()->Object();
    // A copy, taken before the player starts, to compare with after a second of frames.
    const glm::vec3 pose = rig.Position();
    StartPlayer();
    EXPECT_EQ(PlayerObject(), nullptr) << "the player transform stays empty";
    EXPECT_EQ(Player->View(), nullptr);
    Joystick.SetValue({1.0f, 0.0f});
    EXPECT_EQ(Player->MovementInput().Value(), glm::vec2(1.0f, 0.0f)) << "the player's models still run";
    Loop.Advance(1.0);
    EXPECT_EQ(rig.Position(), pose);
    EXPECT_FALSE(Camera.View()->Rig()->Follow().IsAlive());
}

TEST_F(CameraTest, DisposingTheEntityRemovesTheCamera) {
    StartCamera();
    ASSERT_NE(Camera.View(), nullptr);
    // The handle outlives the object and tells whether it is still there, where a plain reference
    // would dangle after Dispose.
    const Engine::ObjectHandle rig = Camera.View()->Object().Handle();
    Camera.Dispose();
    EXPECT_FALSE(rig.IsAlive());
    // The object is gone at once, but the asset handles are counted after one more frame. No
    // player was started, so none of its assets are in the count.
    Loop.RunFrames(1);
    EXPECT_EQ(Assets->LiveHandles(), 0u);
}


TEST_F(CameraTest, AZoneOpenedInPlayIsShownAndTheCameraComesBackToTheWalkingPlayer) {
    StartLevel();
    const Tidewren::ZoneConfigData& zone = Zone({0.0f, 0.0f, 16.0f});
    const Tidewren::CameraRevealSettings& timing = Reveals().Settings();
    const glm::vec3 start = PlayerObject()->Position();
    Joystick.SetValue({1.0f, 0.0f});
    // Read before the signal is raised, so the times below count from the moment of opening.
    const double openedAt = Now();
    OnZoneUnlocked.Invoke(&zone);
    EXPECT_TRUE(Reveals().IsShowing());

    // -1 means not seen yet; each of the two times is set once, on the first frame its condition
    // holds.
    double arrived = -1.0;
    double backAt = -1.0;
    // Runs past the end of the visit by Settle, so that the follow has come to rest before the
    // distance to the player is checked.
    while (Now() - openedAt < Reveals().VisitSeconds() + Settle) {
        Loop.RunFrames(1);
        const double at = Now() - openedAt;
        // The player walks through the glide and the hold, then stops. Were it still walking at
        // the end, the follow's lag would spoil the check that the camera stands behind it.
        if (at > timing.GlideSeconds + timing.HoldSeconds) Joystick.SetValue({0.0f, 0.0f});
        if (arrived < 0.0 && FromFraming(zone.Position) < Arrived) {
            arrived = at;
            EXPECT_LT(AngleTo(zone.Position), 0.02f) << "it looks at the zone's middle";
        }
        if (backAt < 0.0 && !Reveals().IsShowing()) backAt = at;
    }
    ASSERT_GT(arrived, 0.0) << "the camera never framed the zone";
    EXPECT_LE(arrived, timing.GlideSeconds + timing.HoldSeconds) << "there while it holds";
    ASSERT_GT(backAt, 0.0) << "the visit never ended";
    // One frame early and two late are allowed, about 17 and 33 ms at 60 frames a second, since
    // the legs begin on frame boundaries.
    EXPECT_GE(backAt, Reveals().VisitSeconds() - Frame);
    EXPECT_LE(backAt, Reveals().VisitSeconds() + 2.0 * Frame) << "glide, hold and return, on the game clock";
    EXPECT_EQ(Rig().Framed().Weight, 0.0f);
    EXPECT_EQ(Rig().Follow().Get(), PlayerObject()) << "the target is the player again";
    EXPECT_EQ(Camera.Target().Get(), PlayerObject());
    EXPECT_LT(FromPlayer(), 0.05f) << "and the camera stands behind the player";
    // A tenth of the full distance is allowed for getting up to speed. A stick that was blocked
    // during the visit would leave the player far short of this.
    EXPECT_GT(PlayerObject()->Position().x - start.x, Speed * (timing.GlideSeconds + timing.HoldSeconds) * 0.9f)
        << "the stick kept steering all the while";
}

TEST_F(CameraTest, WhatWasOpenOrThereBeforeTheLevelLoadedIsShownNothing) {
    StartCamera();
    StartPlayer();
    OnZoneUnlocked.Invoke(&Zone({0.0f, 0.0f, 16.0f}));
    OnShipShown.Invoke();
    EXPECT_FALSE(Camera.View()->Reveals()->IsShowing()) << "announced while the level was built";
    OnLevelLoaded.Invoke();
    // Also shows that the places announced before the load were not kept back: nothing is showing
    // after it either.
    OnZoneUnlocked.Invoke(&Zone({0.0f, 0.0f, 32.0f}, true));
    EXPECT_FALSE(Reveals().IsShowing()) << "the zone that brings the ship is shown by the ship's visit";
    // A null zone is passed over without a visit.
    OnZoneUnlocked.Invoke(nullptr);
    EXPECT_FALSE(Reveals().IsShowing());
}

TEST_F(CameraTest, TheShipIsShownWhereItsRecordPutsIt) {
    StartLevel();
    // Set after the camera was built and started. The camera holds a pointer to the record, so it
    // goes to the position found there when the ship is shown.
    ShipRecord.Position = {26.8f, 0.0f, 16.0f};
    OnShipShown.Invoke();
    ASSERT_TRUE(Reveals().IsShowing());
    // Starts at the largest float so that the first frame's distance replaces it.
    float nearest = std::numeric_limits<float>::max();
    const double shownAt = Now();
    while (Now() - shownAt < Reveals().VisitSeconds()) {
        Loop.RunFrames(1);
        nearest = std::min(nearest, FromFraming(ShipRecord.Position));
    }
    EXPECT_LT(nearest, Arrived);
}

TEST_F(CameraTest, TwoZonesOpenedTogetherAreShownInTurnWithoutGoingBackInBetween) {
    StartLevel();
    const Tidewren::ZoneConfigData& first = Zone({0.0f, 0.0f, 16.0f});
    const Tidewren::ZoneConfigData& second = Zone({16.0f, 0.0f, 16.0f});
    const Tidewren::CameraRevealSettings& timing = Reveals().Settings();
    const double openedAt = Now();
    OnZoneUnlocked.Invoke(&first);
    OnZoneUnlocked.Invoke(&second);
    // The first zone is being shown already and is not counted as waiting.
    EXPECT_EQ(Reveals().Waiting(), 1u) << "the second waits its turn";

    double atFirst = -1.0;
    double atSecond = -1.0;
    double backAt = -1.0;
    float lowestWeightBetween = 1.0f;
    // Two glides and two holds but a single return. With one second for each leg this would be 5
    // seconds, where two separate visits would take 6.
    const double visits = 2.0 * (timing.GlideSeconds + timing.HoldSeconds) + timing.ReturnSeconds;
    while (Now() - openedAt < visits + Settle) {
        Loop.RunFrames(1);
        const double at = Now() - openedAt;
        if (atFirst < 0.0 && FromFraming(first.Position) < Arrived) atFirst = at;
        // Follows the weight from the first arrival up to and including the frame of the second. A
        // dip below 1 would mean that the camera had started back to the player in between.
        if (atFirst >= 0.0 && atSecond < 0.0) lowestWeightBetween = std::min(lowestWeightBetween, Rig().Framed().Weight);
        if (atSecond < 0.0 && FromFraming(second.Position) < Arrived) atSecond = at;
        if (backAt < 0.0 && !Reveals().IsShowing()) backAt = at;
    }
    ASSERT_GT(atFirst, 0.0);
    ASSERT_GT(atSecond, atFirst) << "one after the other, in the order they opened";
    EXPECT_EQ(Reveals().Waiting(), 0u);
    EXPECT_EQ(lowestWeightBetween, 1.0f) << "from the first place straight on to the second";
    EXPECT_GE(backAt, visits - Frame);
    EXPECT_LE(backAt, visits + 3.0 * Frame);
    EXPECT_LT(FromPlayer(), 0.05f);
}

TEST_F(CameraTest, APlaceAskedForOnTheWayBackTurnsTheCameraRound) {
    StartLevel();
    const Tidewren::ZoneConfigData& first = Zone({0.0f, 0.0f, 16.0f});
    const Tidewren::ZoneConfigData& second = Zone({-16.0f, 0.0f, 16.0f});
    const Tidewren::CameraRevealSettings& timing = Reveals().Settings();
    OnZoneUnlocked.Invoke(&first);
    // Stops in the middle of the return, where the weight lies between 1 at the place and 0 at the
    // player.
    Loop.Advance(timing.GlideSeconds + timing.HoldSeconds + timing.ReturnSeconds * 0.5);
    const float halfWay = Rig().Framed().Weight;
    ASSERT_GT(halfWay, 0.0f);
    ASSERT_LT(halfWay, 1.0f) << "on the way back";

    const double askedAt = Now();
    OnZoneUnlocked.Invoke(&second);
    EXPECT_EQ(Reveals().Waiting(), 0u) << "nothing to wait for: the way back is given up";
    // Starts from the weight at the moment of asking. Going all the way back first would take it
    // down to 0; the 0.05 allowed below covers a last bit of return before the turn.
    float lowest = halfWay;
    double atSecond = -1.0;
    while (atSecond < 0.0 && Now() - askedAt < timing.GlideSeconds + Settle) {
        Loop.RunFrames(1);
        lowest = std::min(lowest, Rig().Framed().Weight);
        if (FromFraming(second.Position) < Arrived) atSecond = Now() - askedAt;
    }
    EXPECT_GT(atSecond, 0.0) << "the second zone was shown";
    EXPECT_GE(lowest, halfWay - 0.05f) << "the camera turned round instead of reaching the player first";
}

TEST_F(CameraTest, DisposingTheCameraMidVisitStopsIt) {
    StartLevel();
    // Other parts of the level may have tweens of their own, so the counts are compared with this
    // one and not with 0.
    const std::size_t idle = Tweens.ActiveCount();
    OnZoneUnlocked.Invoke(&Zone({0.0f, 0.0f, 16.0f}));
    OnZoneUnlocked.Invoke(&Zone({16.0f, 0.0f, 16.0f}));
    // Half a second in, the first visit is running and the second zone is waiting, so Dispose has
    // both to clear.
    Loop.Advance(0.5);
    EXPECT_GT(Tweens.ActiveCount(), idle);
    Camera.Dispose();
    Loop.RunFrames(1);
    EXPECT_EQ(Tweens.ActiveCount(), idle) << "the visit and the one waiting died with the camera";
    // Signals raised after Dispose must not start a visit, neither at once nor during the four
    // seconds that follow.
    OnZoneUnlocked.Invoke(&Zone({-16.0f, 0.0f, 16.0f}));
    OnShipShown.Invoke();
    Loop.Advance(4.0);
    EXPECT_EQ(Tweens.ActiveCount(), idle) << "a disposed camera shows nothing more";
}

TEST_F(CameraTest, AVisitUnderWayAllocatesNothing) {
    StartLevel();
    const Tidewren::CameraRevealSettings& timing = Reveals().Settings();
    OnZoneUnlocked.Invoke(&Zone({0.0f, 0.0f, 16.0f}));
    // Starting a visit may allocate, so two frames pass before the counter is made.
    Loop.RunFrames(2);
    // Two frames have run since the zone opened, so this is the opening time plus glide and hold.
    // The loop below stops 0.1 s earlier, which keeps the start of the return out of the count.
    const double heldAt = Now() - 2.0 / 60.0 + timing.GlideSeconds + timing.HoldSeconds;
    const glm::vec3 from = Rig().Object().Position();
    {
        Testing::AllocationCounter counter;
        while (Now() < heldAt - 0.1) Loop.RunFrames(1);
        EXPECT_EQ(counter.Count(), 0u) << "gliding to the zone and holding there";
    }
    // A camera that stood still would also allocate nothing, so the distance shows that the count
    // covered a real glide.
    EXPECT_GT(glm::length(Rig().Object().Position() - from), 5.0f) << "the camera did travel";
}

}  // namespace

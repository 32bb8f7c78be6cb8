#include <gtest/gtest.h>

#include "engine/camera/FollowCameraRig.h"
#include "level/camera/CameraEntity.h"
#include "level/player/PlayerFixture.h"

namespace {

// The camera is made before the player, as the level builds them.
class CameraTest : public Testing::PlayerFixture {
protected:
    CameraTest() {
        Content.CameraPrefabRef.Path = "templates/camera_rig.json";
        Ship("templates/camera_rig.json");
    }
    ~CameraTest() override { Camera.Dispose(); }

    void StartCamera() {
        auto start = Camera.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }

    Tidewren::Tools::ReactiveTrigger OnLevelLoaded;
    Tidewren::Tools::ReactiveEvent<const Tidewren::ZoneConfigData*> OnZoneUnlocked;
    Tidewren::Tools::ReactiveTrigger OnShipShown;
    Tidewren::ShipConfigData ShipRecord;
    Tidewren::CameraEntity Camera{{.PlayerTransform = &PlayerTransform,
                                   .OnLevelLoaded = &OnLevelLoaded,
                                   .OnZoneUnlocked = &OnZoneUnlocked,
                                   .OnShipShown = &OnShipShown,
                                   .ShipConfigData = &ShipRecord,
                                   .Content = &Content,
                                   .Services = &Services}};
};

TEST_F(CameraTest, PicksUpThePlayerBuiltAfterIt) {
    StartCamera();
    ASSERT_NE(Camera.View(), nullptr);
    Engine::FollowCameraRig* rig = Camera.View()->Rig();
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->Follow().IsAlive()) << "no player yet";
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    EXPECT_EQ(rig->Follow().Get(), PlayerObject());
    EXPECT_EQ(rig->LookAt().Get(), PlayerObject());
    Joystick.SetValue({0.0f, 1.0f});
    Loop.Advance(1.0);
    Joystick.SetValue({0.0f, 0.0f});
    Loop.Advance(2.0);
    const glm::vec3 behind = rig->Object().Position() - PlayerObject()->Position();
    EXPECT_NEAR(glm::length(behind - rig->Settings().Offset), 0.0f, 0.01f) << "it caught up with the player";
}

TEST_F(CameraTest, WithoutAPlayerTemplateTheCameraStaysOnItsTemplatePose) {
    Content.PlayerData.PlayerPrefabRef.Path = "templates/missing.json";
    StartCamera();
    ASSERT_NE(Camera.View(), nullptr);
    Engine::SceneObject& rig = Camera.View()->Object();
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
    const Engine::ObjectHandle rig = Camera.View()->Object().Handle();
    Camera.Dispose();
    EXPECT_FALSE(rig.IsAlive());
    Loop.RunFrames(1);
    EXPECT_EQ(Assets->LiveHandles(), 0u);
}

}  // namespace

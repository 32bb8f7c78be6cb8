/*
 * Checks what the crystal spawner makes, and when it makes nothing: before its template has
 * loaded, without a template, after it is disposed, and on a destroyed farm. A crystal becomes a
 * child of the farm it is spawned from, so the tests read the farm's children beside the spawner's
 * own counts and the error log. Spawning works only once InitializeAsync has finished, which takes
 * frames of the loop.
 */
#include <gtest/gtest.h>

#include "level/crystal/CrystalFixture.h"

namespace {

using Testing::CrystalFixture;

class CrystalSpawnerTest : public CrystalFixture {};

TEST_F(CrystalSpawnerTest, SpawnsBeforeTheTemplateIsThereMakeNothingAndSaySoOnce) {
    Engine::SceneObject& farm = Farm(glm::vec3(0.0f));
    auto start = Spawner.InitializeAsync();
    ASSERT_FALSE(start.IsDone()) << "a load completes on a later frame";
    EXPECT_EQ(Spawn(farm, {1.0f, 0.0f, 1.0f}), nullptr);
    EXPECT_EQ(Spawn(farm, {2.0f, 0.0f, 1.0f}), nullptr);
    EXPECT_EQ(Spawner.LiveCrystals(), 0u);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "crystals: none made"), 1);
    for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
    ASSERT_TRUE(start.IsDone());
    EXPECT_NE(Spawn(farm, {1.0f, 0.0f, 1.0f}), nullptr) << "once loaded, spawns make crystals";
    EXPECT_EQ(Spawner.LiveCrystals(), 1u);
}

TEST_F(CrystalSpawnerTest, WithoutItsTemplateFarmsProduceNothingAndTheLogSaysWhy) {
    // Has to be set before StartSpawner, which loads from this path. The failed load still
    // completes, so the wait in there passes.
    Content.CrystalPrefab.Path = "templates/missing.json";
    StartSpawner();
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "templates/missing.json"), 1);
    Engine::SceneObject& farm = Farm(glm::vec3(0.0f));
    for (int i = 0; i < 5; ++i) Spawn(farm, {1.0f, 0.0f, 1.0f});
    EXPECT_EQ(farm.ChildCount(), 0u);
    EXPECT_EQ(Spawner.LiveCrystals(), 0u);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "crystals: none made"), 1) << "said once, not per spawn";
}

TEST_F(CrystalSpawnerTest, ACrystalStartsWhereTheTemplatePutsItAndLandsOnItsTargetInTheFarmsSpace) {
    StartSpawner();
    Engine::SceneObject& farm = Farm({10.0f, 0.0f, 5.0f});
    // The quarter turn makes farm space and world space differ: the local target (2, 0, -1) turns
    // to (-1, 0, -2), which the farm's place moves to (9, 0, 3) in the world.
    farm.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec3 target(2.0f, 0.0f, -1.0f);
    Spawner.SpawnCrystal(farm, target, 1.5f, 0.4f);
    ASSERT_EQ(farm.ChildCount(), 1u);
    Engine::SceneObject& crystal = farm.Child(0);
    EXPECT_EQ(crystal.LocalPosition(), glm::vec3(0.0f)) << "the shipped template sits at its parent's origin";
    Loop.Advance(0.5);
    EXPECT_NEAR(glm::distance(crystal.LocalPosition(), target), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(crystal.Position(), farm.TransformPoint(target)), 0.0f, 1e-4f);
}

TEST_F(CrystalSpawnerTest, DisposingTheSpawnerRemovesTheCrystalsStillLying) {
    StartSpawner();
    Engine::SceneObject& farm = Farm(glm::vec3(0.0f));
    Tidewren::CrystalView* crystal = Spawn(farm, {1.0f, 0.0f, 1.0f});
    ASSERT_NE(crystal, nullptr);
    // Taken before Dispose, because a handle can still be asked whether its object lives once the
    // view may be gone.
    Engine::ObjectHandle object = crystal->Object().Handle();
    Spawner.Dispose();
    EXPECT_FALSE(object.IsAlive());
    EXPECT_EQ(Spawn(farm, {1.0f, 0.0f, 1.0f}), nullptr) << "a disposed spawner makes nothing";
    Loop.RunFrames(2);
}

TEST_F(CrystalSpawnerTest, ASpawnOnADestroyedFarmMakesNothing) {
    StartSpawner();
    Engine::SceneObject& farm = Farm(glm::vec3(0.0f));
    farm.Destroy();
    // Called directly, since the Spawn helper would also ask the destroyed farm for its transform
    // and its children.
    Spawner.SpawnCrystal(farm, {1.0f, 0.0f, 1.0f}, 1.0f, 0.5f);
    EXPECT_EQ(Spawner.LiveCrystals(), 0u);
    EXPECT_EQ(Spawner.HeldEntities(), 0u);
}

}  // namespace

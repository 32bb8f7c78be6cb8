/*
 * Checks the trail's life from start to disposal: nine models load together, animals appear only
 * once the loads are done, and disposal releases the models even in the middle of loading. The
 * tests hold the start-up task and run frames by hand, so they can look at the trail before it has
 * finished.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "level/trail/TrailFixture.h"

namespace {

using Tidewren::ResourceType;

class TrailEntityTest : public Testing::TrailFixture {};

TEST_F(TrailEntityTest, LoadsTheNineModelsAllAtOnceAndKeepsThemUntilDisposed) {
    Resources.Set(ResourceType::Rabbit, 2);
    Trail = std::make_unique<Tidewren::TrailEntity>(TrailCtx());
    auto start = Trail->InitializeAsync();
    // No frame has run yet, so a load that waited for another would be missing from the count.
    EXPECT_EQ(Assets->LoadCount(), 9u) << "every load started before the first is awaited";
    EXPECT_FALSE(start.IsDone());
    EXPECT_EQ(Trail->AnimalCount(), 0u) << "nothing before the models";
    // Filled beforehand so that an empty result shows ListAnimals clears what it is given.
    std::vector<std::pair<ResourceType, const Engine::SceneObject*>> listed{{ResourceType::Cow, nullptr}};
    Trail->ListAnimals(listed);
    EXPECT_TRUE(listed.empty());
    Loop.RunFrames(2);
    ASSERT_TRUE(start.IsDone());
    EXPECT_EQ(Trail->AnimalCount(), 2u);
    EXPECT_EQ(Assets->LiveHandles(), 9u);
    Trail->Dispose();
    EXPECT_EQ(Assets->LiveHandles(), 0u);
}

TEST_F(TrailEntityTest, ATrailDisposedWhileLoadingBuildsNothing) {
    Resources.Set(ResourceType::Cow, 3);
    const std::size_t objects = World.LiveObjectCount();
    Trail = std::make_unique<Tidewren::TrailEntity>(TrailCtx());
    auto start = Trail->InitializeAsync();
    // Disposed before any frame runs; the frames after it give the pending start-up its chance to
    // build something.
    Trail->Dispose();
    Loop.RunFrames(3);
    EXPECT_EQ(World.LiveObjectCount(), objects);
    EXPECT_EQ(Trail->AnimalCount(), 0u);
    EXPECT_EQ(Assets->LiveHandles(), 0u);
    Resources.Set(ResourceType::Cow, 4);
    EXPECT_EQ(World.LiveObjectCount(), objects);
}

TEST_F(TrailEntityTest, RunsWithoutTweensOrRandom) {
    Resources.Set(ResourceType::Cat, 2);
    Tidewren::TrailEntity::Ctx ctx = TrailCtx();
    AltServices = Services;
    AltServices.Tweens = nullptr;
    AltServices.Random = nullptr;
    ctx.Services = &AltServices;
    Trail = std::make_unique<Tidewren::TrailEntity>(ctx);
    auto start = Trail->InitializeAsync();
    Loop.RunFrames(2);
    ASSERT_TRUE(start.IsDone());
    Movement.SetValue({1.0f, 0.0f});
    RunFixedSteps(60);
    Movement.SetValue({0.0f, 0.0f});
    const glm::vec3 last = Animal(1).Position();
    const glm::vec3 lastForward = Animal(1).Forward();
    Resources.Set(ResourceType::Cat, 3);
    // The newcomer takes index 0, so the last cat moves from 1 to 2. No frame has run since its
    // position was read: without tweens the step back by its forward vector must be immediate.
    EXPECT_EQ(Animal(2).Position(), last - lastForward) << "the file stepped back at once";
    EXPECT_FLOAT_EQ(AnimatorOf(0)->Speed(), 1.0f) << "the template's own speed";
}

}  // namespace

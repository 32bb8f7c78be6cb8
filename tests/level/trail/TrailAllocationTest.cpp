#include <gtest/gtest.h>

#include "level/trail/TrailFixture.h"
#include "support/AllocationCounter.h"

namespace {

using Tidewren::ResourceType;

class TrailAllocationTest : public Testing::TrailFixture {};

TEST_F(TrailAllocationTest, WalkingWithAHundredAnimalsAllocatesNothingPerFixedStep) {
    Resources.Set(ResourceType::Cow, 60);
    Resources.Set(ResourceType::Pig, 40);
    StartTrail();
    ASSERT_EQ(Trail->AnimalCount(), 100u);
    Movement.SetValue({0.6f, 0.8f});
    RunFixedSteps(50);  // past the first dispatches and the start of the walk
    const glm::vec3 before = Animal(99).Position();

    Testing::AllocationCounter counter;
    RunFixedSteps(1200);  // the path fills its ring and keeps going
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_NE(Animal(99).Position(), before) << "the whole file walked";
}

}  // namespace

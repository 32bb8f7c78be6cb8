#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "support/AllocationCounter.h"

namespace {

using Testing::TweenFixture;

class TweenAllocationTest : public TweenFixture {};

TEST_F(TweenAllocationTest, RunningTweensAllocateNothingPerFrame) {
    std::vector<Engine::SceneObject*> objects;
    for (int i = 0; i < 200; ++i) objects.push_back(&Make("Piece"));
    int completed = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Engine::SceneObject& o = *objects[i];
        Tweens.LocalMove(o, {1.0f, 0.0f, 0.0f}, 10.0);
        Tweens.LocalJump(o, {0.0f, 0.0f, 2.0f}, 1.0f, 3, 10.0);
        Tweens.ShakePosition(o, 10.0, 0.2f);
        Tweens.LookAt(o, {5.0f, 0.0f, 5.0f}, 10.0);
        Engine::SequenceHandle sequence = Tweens.Sequence();
        sequence.Append(Tweens.Scale(o, glm::vec3(2.0f), 2.0))
            .Join(Tweens.ScaleY(o, 0.5f, 1.0))
            .Append(Tweens.Scale(o, glm::vec3(1.0f), 2.0))
            .AppendCallback([&completed] { ++completed; })
            .AppendInterval(6.0);
    }
    // The first frame takes the start values.
    Loop.RunFrames(1);
    Testing::AllocationCounter counter;
    Loop.RunFrames(300);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(completed, 200);
    EXPECT_EQ(Tweens.ActiveCount(), 1000u);
}

TEST_F(TweenAllocationTest, EndedTweensLeaveSlotsThatNewOnesReuse) {
    Engine::SceneObject& box = Make("Box");
    auto startWave = [&] {
        for (int i = 0; i < 100; ++i) Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.1);
    };
    startWave();
    Loop.RunFrames(7);
    ASSERT_EQ(Tweens.ActiveCount(), 0u);
    // A wave no larger than any before it fits in the slots and lists there
    // are, so only its handles' weak references are made (no allocation).
    Testing::AllocationCounter counter;
    startWave();
    Loop.RunFrames(7);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace

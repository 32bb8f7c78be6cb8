/*
 * Checks what drives the animators of the trail's animals: a speed each, triggers when an animal
 * joins and a moving flag that follows the trail. The tests before the last change Resources and
 * Movement through the fixture and read the animators back by index, 0 being the front of the
 * file. The last builds TrailAnimatorPM on a collection and flag of its own, so that it can remove
 * an animal without destroying it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "level/trail/TrailAnimatorPM.h"
#include "level/trail/TrailFixture.h"

namespace {

using Tidewren::ResourceType;
using Tidewren::TrailAnimatorPM;

// Counts over the animator's recorded history, so triggers fired during the start-up are included,
// not just those after the latest change.
int Triggers(const Engine::Animator& animator, std::string_view name) {
    int count = 0;
    for (const Engine::AnimatorEvent& event : animator.History()) {
        count += event.Kind == Engine::AnimatorEventKind::Trigger && event.Parameter == name;
    }
    return count;
}

class TrailAnimatorTest : public Testing::TrailFixture {
protected:
    // Animals without an animator are skipped, so the result can be shorter than the trail and its
    // indexes need not match the animals'.
    std::vector<bool> MovingFlags() const {
        std::vector<bool> flags;
        for (std::size_t i = 0; i < Animals().size(); ++i) {
            if (const Engine::Animator* animator = AnimatorOf(i)) {
                flags.push_back(animator->GetBool(TrailAnimatorPM::IsMoving));
            }
        }
        return flags;
    }
};

TEST_F(TrailAnimatorTest, EveryAnimalAnimatesAtASpeedOfItsOwn) {
    Resources.Set(ResourceType::Chicken, 30);
    StartTrail();
    std::set<float> speeds;
    for (std::size_t i = 0; i < Animals().size(); ++i) {
        const float speed = AnimatorOf(i)->Speed();
        EXPECT_GE(speed, TrailAnimatorPM::MinSpeed);
        EXPECT_LE(speed, TrailAnimatorPM::MaxSpeed);
        speeds.insert(speed);
    }
    // Speeds may repeat by chance, so more than 20 distinct values among 30 chickens is enough.
    EXPECT_GT(speeds.size(), 20u) << "drawn one by one, so the file does not bob in step";
}

TEST_F(TrailAnimatorTest, ANewcomerAppearsAndEveryOtherAnimalCheers) {
    Resources.Set(ResourceType::Cow, 2);
    StartTrail();
    Resources.Set(ResourceType::Cow, 3);
    // The starting cows join one by one too: the second cheers the first, then the third cheers
    // both. That gives the first cow 2 Happy, the second 1 and the newest none.
    struct Expected {
        int Appear;
        int Happy;
    };
    // Front first: the newest, then the one before it, then the first.
    const Expected expected[] = {{1, 0}, {1, 1}, {1, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Triggers(*AnimatorOf(i), "Appear"), expected[i].Appear) << "animal " << i;
        EXPECT_EQ(Triggers(*AnimatorOf(i), "Happy"), expected[i].Happy) << "animal " << i;
    }
}

TEST_F(TrailAnimatorTest, IsMovingFollowsTheTrailOnEveryAnimalNewcomersIncluded) {
    Resources.Set(ResourceType::Dog, 3);
    StartTrail();
    EXPECT_EQ(MovingFlags(), std::vector<bool>(3, false));
    Movement.SetValue({1.0f, 0.0f});
    RunFixedSteps(1);
    EXPECT_EQ(MovingFlags(), std::vector<bool>(3, true)) << "all on the same step";
    Resources.Set(ResourceType::Dog, 4);
    // No fixed step has run since the fourth dog joined, so the flag must be set on joining.
    EXPECT_TRUE(AnimatorOf(0)->GetBool(TrailAnimatorPM::IsMoving)) << "a newcomer walks at once";
    Movement.SetValue({0.0f, 0.0f});
    RunFixedSteps(1);
    EXPECT_EQ(MovingFlags(), std::vector<bool>(4, false));
}

TEST_F(TrailAnimatorTest, AnimalsWithoutAnAnimatorAreLeftOutButStillCheered) {
    // Must come before StartTrail, which loads the models.
    Assets->AddFile(PathOf("fox"), AnimalTemplate("fox", false));
    Resources.Set(ResourceType::Cow, 1);
    StartTrail();
    Resources.Set(ResourceType::Fox, 2);
    ASSERT_EQ(Animals().size(), 3u);
    EXPECT_EQ(AnimatorOf(0), nullptr);
    // The two foxes joined in front, which puts the cow at index 2.
    Engine::Animator* cow = AnimatorOf(2);
    ASSERT_NE(cow, nullptr);
    EXPECT_EQ(Triggers(*cow, "Happy"), 2) << "a fox joining is a joy all the same";
    Movement.SetValue({0.0f, 1.0f});
    RunFixedSteps(2);
    EXPECT_TRUE(cow->GetBool(TrailAnimatorPM::IsMoving));
}

TEST_F(TrailAnimatorTest, AnAnimalThatLeavesIsForgotten) {
    Engine::ReactiveCollection<Engine::ObjectHandle> animals;
    Engine::ReactiveProperty<bool> moving{false};
    TrailAnimatorPM pm({.AnimalsTransforms = &animals, .TrailIsMoving = &moving, .Services = &Services});
    const auto model = Engine::ParseObjectTemplate(AnimalTemplate("cow"), "cow.json", Registry);
    Engine::SceneObject& staying = Instantiator.Instantiate(model);
    Engine::SceneObject& leaving = Instantiator.Instantiate(model);
    animals.Insert(0, staying.Handle());
    animals.Insert(0, leaving.Handle());
    ASSERT_EQ(pm.AnimatorCount(), 2u);
    // The object itself stays alive, so its animator can still be read after the flag changes.
    animals.Remove(leaving.Handle());
    EXPECT_EQ(pm.AnimatorCount(), 1u);
    moving.SetValue(true);
    EXPECT_TRUE(staying.GetComponent<Engine::Animator>()->GetBool(TrailAnimatorPM::IsMoving));
    EXPECT_FALSE(leaving.GetComponent<Engine::Animator>()->GetBool(TrailAnimatorPM::IsMoving))
        << "no longer driven";
    pm.Dispose();
}

}  // namespace

/*
 * Runs an Animator frame by frame and measures what it does to the position and scale of its
 * visual, a child object or the object itself. Bools switch looping motions on and off, triggers
 * play a motion once, and each accepted change goes into a history. The first fixture builds a
 * character from a JSON template; the second builds objects in code where the settings differ.
 * Frames last 1/60 s, so the expected values follow from counting frames.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/AnimatorComponent.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateInstantiator.h"
#include "support/LoopFixture.h"

namespace {

using Engine::AnimatorEventKind;
using Engine::AnimatorParameter;

// Hashed at compile time from the same names the template uses, which is how a call in code finds
// the parameter declared in content.
constexpr AnimatorParameter IsMoving{"IsMoving"};
constexpr AnimatorParameter IsSwamping{"IsSwamping"};
constexpr AnimatorParameter AnimalReveal{"AnimalReveal"};
constexpr AnimatorParameter Appear{"Appear"};

// A character as content declares it: the animator on the root, the body
// that moves on the child "Visual".
constexpr const char* CharacterTemplate = R"({
  "name": "Player",
  "components": [
    { "type": "Animator", "parameters": {
        "blend": 0.1,
        "bools": {
          "IsMoving": { "motion": "bounce", "height": 0.2, "period": 0.4 },
          "IsSwamping": {} },
        "triggers": {
          "AnimalReveal": { "motion": "squash", "amount": 0.3, "duration": 0.5 },
          "Appear": { "motion": "pop", "duration": 0.25 } } } }
  ],
  "children": [ { "name": "Visual", "position": [0, 0.5, 0], "scale": [2, 2, 2] } ]
})";

// Builds the character before each test, so every test starts with the visual at rest at height
// 0.5 and scale 2.
class AnimatorTest : public Testing::LoopFixture {
protected:
    AnimatorTest() {
        // Must come before the template is parsed and instantiated: both steps are given the
        // registry, and the template names an Animator component.
        Engine::RegisterAnimatorComponent(Registry);
        const Engine::ObjectTemplate character = Engine::ParseObjectTemplate(CharacterTemplate, "templates/player.json", Registry);
        // Needed only for building. The objects belong to World, so they outlive this local.
        Engine::TemplateInstantiator instantiator(World, Registry, nullptr);
        Root = &instantiator.Instantiate(character);
        Body = Root->GetComponent<Engine::Animator>();
        Visual = Root->FindChild("Visual");
    }

    // The visual's local height (above its rest at 0.5) and scale over the
    // next `frames` frames.
    struct Sample {
        float Lift;
        glm::vec3 Scale;
    };
    // Runs one frame at a time and records the pose after each, so the index of a sample is its
    // frame count from the call.
    std::vector<Sample> Run(int frames) {
        std::vector<Sample> samples;
        for (int i = 0; i < frames; ++i) {
            Loop.RunFrames(1);
            samples.push_back({Visual->LocalPosition().y - 0.5f, Visual->LocalScale()});
        }
        return samples;
    }
    static float Highest(const std::vector<Sample>& samples) {
        // Starts from 0, so a visual that only sank below its rest would still give 0.
        float highest = 0.0f;
        for (const Sample& s : samples) highest = std::max(highest, s.Lift);
        return highest;
    }

    Engine::ComponentRegistry Registry;
    // Declared after Registry, so it is destroyed first, together with the objects the pointers
    // below refer to.
    Engine::Scene World{Scheduler};
    Engine::SceneObject* Root = nullptr;
    Engine::Animator* Body = nullptr;
    Engine::SceneObject* Visual = nullptr;
};

TEST_F(AnimatorTest, TheTemplateDeclaresTheAnimatorAndItsVisual) {
    // The other tests use these pointers unchecked. This one shows that the template really yields
    // them.
    ASSERT_NE(Body, nullptr);
    ASSERT_NE(Visual, nullptr);
    EXPECT_EQ(Body->Visual(), Visual);
    EXPECT_TRUE(Body->Declares(IsMoving));
    EXPECT_TRUE(Body->Declares(AnimalReveal));
    EXPECT_FALSE(Body->Declares(AnimatorParameter("Happy")));
}

TEST_F(AnimatorTest, BouncesTheVisualWhileMovingAndSettlesWhenStopped) {
    const std::vector<Sample> still = Run(30);
    // The template declares no idle motion, so the height must match exactly, with no tolerance.
    EXPECT_EQ(Highest(still), 0.0f);

    Body->SetBool(IsMoving, true);
    EXPECT_TRUE(Body->GetBool(IsMoving));
    const std::vector<Sample> moving = Run(60);
    // The bounce peaks at 0.2, but frames may fall beside the peak, so the lower limit leaves
    // room. The upper one allows only rounding.
    EXPECT_GT(Highest(moving), 0.15f);
    EXPECT_LE(Highest(moving), 0.2f + 1e-5f);
    // It keeps bouncing, not just once.
    EXPECT_GT(Highest(std::vector<Sample>(moving.begin() + 40, moving.end())), 0.1f);
    // Only the visual moves. The root's position is left to whatever moves the character.
    EXPECT_EQ(Root->LocalPosition(), glm::vec3(0.0f));

    Body->SetBool(IsMoving, false);
    Run(6);  // the 0.1 s blend
    const std::vector<Sample> stopped = Run(30);
    for (const Sample& s : stopped) {
        // Exact equality: once the blend is over, no trace of the motion may remain in the pose.
        EXPECT_EQ(s.Lift, 0.0f);
        EXPECT_EQ(s.Scale, glm::vec3(2.0f));
    }
}

TEST_F(AnimatorTest, ATriggerSquashPlaysOnceAndReturnsToRest) {
    Loop.RunFrames(5);
    Body->SetTrigger(AnimalReveal);
    // The first sample shows the trigger at its very start, so sample i lies i/60 s into the
    // motion.
    const std::vector<Sample> samples = Run(60);
    // Half-way through its 0.5 s, the squash is at its deepest.
    EXPECT_NEAR(samples[15].Scale.y, 2.0f * 0.7f, 1e-4f);
    // The squash widens as it flattens: at amount 0.3 the rest scale of 2 becomes 1.4 in height
    // and 2.6 in width.
    EXPECT_NEAR(samples[15].Scale.x, 2.0f * 1.3f, 1e-4f);
    int squashedFrames = 0;
    for (const Sample& s : samples) squashedFrames += s.Scale.y < 2.0f ? 1 : 0;
    // 0.5 s is 30 frames. Sample 0 is still at rest and samples 1 to 29 are flattened, which makes
    // 29.
    EXPECT_EQ(squashedFrames, 29);
    for (std::size_t i = 30; i < samples.size(); ++i) EXPECT_EQ(samples[i].Scale, glm::vec3(2.0f)) << i;
}

TEST_F(AnimatorTest, AppearPopsFromNothingToRest) {
    Body->SetTrigger(Appear);
    const std::vector<Sample> samples = Run(20);
    // The pop starts from nothing in the first frame, so the object is not seen at full size
    // before it appears.
    EXPECT_EQ(samples[0].Scale, glm::vec3(0.0f));
    const float largest = std::max_element(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
                              return a.Scale.x < b.Scale.x;
                          })->Scale.x;
    // On its way the pop overshoots the rest scale, then comes back to it. It lasts 0.25 s or 15
    // frames, well within the 20 run.
    EXPECT_GT(largest, 2.0f);
    EXPECT_EQ(samples.back().Scale, glm::vec3(2.0f));
}

TEST_F(AnimatorTest, PlaybackSpeedScalesEveryMotion) {
    struct Case {
        float Speed;
        int SquashedFrames;
    };
    // At speed 2 the 0.5 s squash takes 15 frames, less the one at rest: 14. At speed 0.5 it takes
    // 60, less one: 59.
    for (const Case c : {Case{2.0f, 14}, Case{0.5f, 59}}) {
        Body->SetSpeed(c.Speed);
        Body->SetTrigger(AnimalReveal);
        int squashed = 0;
        // 90 frames outlast the slower squash, so the visual is back at rest before the next case
        // begins.
        for (const Sample& s : Run(90)) squashed += s.Scale.y < 2.0f ? 1 : 0;
        EXPECT_EQ(squashed, c.SquashedFrames) << c.Speed;
    }
    // At speed 0 the pose holds.
    Body->SetSpeed(1.0f);
    Body->SetTrigger(AnimalReveal);
    // Ten frames stop inside the 30-frame squash, so there is a pose other than rest to hold.
    Run(10);
    Body->SetSpeed(0.0f);
    const std::vector<Sample> held = Run(30);
    // Without this, a visual already back at rest would pass the comparison below.
    EXPECT_LT(held.front().Scale.y, 2.0f);
    EXPECT_EQ(held.front().Scale, held.back().Scale);
}

TEST_F(AnimatorTest, HistoryTellsWhatWasSetInWhichFrame) {
    Loop.RunFrames(3);
    Body->SetBool(IsMoving, true);
    Loop.RunFrames(2);
    Body->SetBool(IsSwamping, true);
    Body->SetTrigger(AnimalReveal);
    Loop.RunFrames(1);
    Body->SetSpeed(1.5f);
    Body->SetBool(IsMoving, false);

    struct Expected {
        std::int64_t Frame;
        AnimatorEventKind Kind;
        std::string Parameter;
        bool Value;
    };
    // Frames are counted from the start of the loop: three frames run, then two, then one, give 3,
    // 5 and 6. Entries of one frame keep the order of the calls.
    const std::vector<Expected> expected = {
        {3, AnimatorEventKind::Bool, "IsMoving", true},
        {5, AnimatorEventKind::Bool, "IsSwamping", true},
        {5, AnimatorEventKind::Trigger, "AnimalReveal", true},
        {6, AnimatorEventKind::Speed, "", false},
        {6, AnimatorEventKind::Bool, "IsMoving", false},
    };
    const auto& history = Body->History();
    ASSERT_EQ(history.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(history[i].Frame, expected[i].Frame) << i;
        EXPECT_EQ(history[i].Time, Loop.SimulatedTime(expected[i].Frame)) << i;
        EXPECT_EQ(history[i].Kind, expected[i].Kind) << i;
        EXPECT_EQ(history[i].Parameter, expected[i].Parameter) << i;
        EXPECT_EQ(history[i].Value, expected[i].Value) << i;
    }
    // A speed change carries its number here, while the other kinds use the name and the bool
    // value.
    EXPECT_EQ(history[3].Speed, 1.5f);
}

TEST_F(AnimatorTest, UndeclaredOrMistypedParametersWarnOnceAndAreIgnored) {
    constexpr AnimatorParameter happy{"Happy"};
    Body->SetTrigger(happy);
    // The repeat must not warn again; the count of 1 below depends on it.
    Body->SetTrigger(happy);
    Body->SetTrigger(IsMoving);
    Body->SetBool(AnimalReveal, true);
    // Refused calls leave no entry, so the history holds only what took effect.
    EXPECT_TRUE(Body->History().empty());
    EXPECT_FALSE(Body->GetBool(AnimalReveal));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "no trigger parameter \"Happy\""), 1);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "no trigger parameter \"IsMoving\""), 1);
    // Covers both the SetBool above and the GetBool just before, which together may log one
    // warning at most.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "no bool parameter \"AnimalReveal\""), 1);
}

TEST_F(AnimatorTest, InactiveItRestsAndATriggerSetMeanwhilePlaysOnReturn) {
    Body->SetBool(IsMoving, true);
    Run(10);
    Root->SetActive(false);
    // No frame has run since the object was switched off, so the visual must return to rest within
    // SetActive itself.
    EXPECT_EQ(Visual->LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
    Body->SetTrigger(AnimalReveal);
    // 30 frames would be enough to play the whole squash, so a trigger that ran down while
    // inactive would be lost by now.
    Loop.RunFrames(30);
    EXPECT_EQ(Visual->LocalScale(), glm::vec3(2.0f));
    Root->SetActive(true);
    const std::vector<Sample> back = Run(15);
    // The squash starts only on return, and 15 frames bring it close to its deepest point. The
    // bounce resumes too, since its bool stayed on.
    EXPECT_LT(back.back().Scale.y, 2.0f);
    EXPECT_GT(Highest(back), 0.0f);
    EXPECT_TRUE(Body->GetBool(IsMoving));
}

TEST_F(AnimatorTest, RebindReturnsToTheStartingPose) {
    Body->SetBool(IsMoving, true);
    Body->SetTrigger(AnimalReveal);
    Run(8);
    // No frame runs between this and Rebind, so a trigger that is still waiting has to be dropped
    // as well.
    Body->SetTrigger(Appear);
    Body->Rebind();
    EXPECT_FALSE(Body->GetBool(IsMoving));
    // Checked before another frame runs: Rebind restores the pose itself and does not leave it to
    // the next update.
    EXPECT_EQ(Visual->LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(Visual->LocalScale(), glm::vec3(2.0f));
    // Long enough to show a leftover squash, pop or bounce, whichever had survived.
    for (const Sample& s : Run(30)) {
        EXPECT_EQ(s.Lift, 0.0f);
        EXPECT_EQ(s.Scale, glm::vec3(2.0f));
    }
}

TEST_F(AnimatorTest, HistoryKeepsOnlyTheNewestEntries) {
    // Goes ten past the capacity with alternating values, so the last value tells whether the
    // newest entry was kept.
    for (std::size_t i = 0; i < Engine::Animator::HistoryCapacity + 10; ++i) Body->SetBool(IsSwamping, i % 2 == 0);
    EXPECT_EQ(Body->History().size(), Engine::Animator::HistoryCapacity);
    EXPECT_EQ(Body->History().back().Value, (Engine::Animator::HistoryCapacity + 9) % 2 == 0);
}

// Offers an empty scene only, for tests whose settings differ from the template's.
class AnimatorIdleTest : public Testing::LoopFixture {
protected:
    Engine::Scene World{Scheduler};
};

TEST_F(AnimatorIdleTest, IdleBobsUnlessABoolLoopIsOnAndTheFirstListedBoolWins) {
    Engine::SceneObject& root = World.CreateObject("Animal");
    // Created before the animator is added, so the visual is there when the animator looks for it.
    Engine::SceneObject& visual = World.CreateObject("Model", &root);
    Engine::AnimatorSettings settings;
    settings.Visual = "Model";
    // With no blend, each peak measured below belongs to one motion and not to a mix of two.
    settings.BlendSeconds = 0.0;
    settings.Idle = {Engine::AnimatorMotion::Bob, 0.05f, 1.0};
    settings.Bools = {{"IsMoving", {Engine::AnimatorMotion::Bounce, 0.3f, 0.5}},
                      {"IsHappy", {Engine::AnimatorMotion::Bounce, 1.0f, 0.5}}};
    Engine::Animator& animator = root.AddComponent<Engine::Animator>(settings);
    // Gives the highest point over the coming frames. The visual rests at 0, so nothing has to be
    // subtracted.
    auto highest = [&](int frames) {
        float top = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Loop.RunFrames(1);
            top = std::max(top, visual.LocalPosition().y);
        }
        return top;
    };
    EXPECT_NEAR(highest(60), 0.05f, 1e-4f);
    animator.SetBool(AnimatorParameter("IsHappy"), true);
    animator.SetBool(IsMoving, true);
    // Both bools are on, and "IsHappy" was set first, yet the peak is 0.3 and not 1.0: the order
    // in the settings decides, not the order of the calls.
    EXPECT_NEAR(highest(60), 0.3f, 1e-3f);
    animator.SetBool(IsMoving, false);
    // With the first bool off, the second takes over without being set again.
    EXPECT_NEAR(highest(60), 1.0f, 1e-3f);
}

TEST_F(AnimatorIdleTest, AMissingVisualIsReportedOnceAndNothingMoves) {
    Engine::SceneObject& root = World.CreateObject("Prop");
    Engine::AnimatorSettings settings;
    // The path keeps its default, "Visual", and the object has no child of that name.
    settings.Bools = {{"IsMoving", {Engine::AnimatorMotion::Bounce, 0.3f, 0.5}}};
    Engine::Animator& animator = root.AddComponent<Engine::Animator>(settings);
    animator.SetBool(IsMoving, true);
    // Switching off and on gives the animator another chance to look and to complain. The warning
    // must still come only once.
    root.SetActive(false);
    root.SetActive(true);
    Loop.RunFrames(20);
    EXPECT_EQ(animator.Visual(), nullptr);
    EXPECT_EQ(root.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "finds no visual \"Visual\""), 1);
    // The parameter works without a visual: the change is recorded although nothing moves.
    EXPECT_EQ(animator.History().size(), 1u);
}

TEST_F(AnimatorIdleTest, AnEmptyVisualPathAnimatesTheObjectItself) {
    Engine::SceneObject& grass = World.CreateObject("Grass");
    Engine::AnimatorSettings settings;
    settings.Visual = "";
    settings.Triggers = {{"Touch", {Engine::AnimatorMotion::Squash, 0.5f, 0.2}}};
    Engine::Animator& animator = grass.AddComponent<Engine::Animator>(settings);
    animator.SetTrigger(AnimatorParameter("Touch"));
    // The first frame is the start of the motion, so the seventh lies 0.1 s in, half-way through
    // 0.2 s. There the height is 1 - 0.5 = 0.5.
    Loop.RunFrames(7);
    EXPECT_NEAR(grass.LocalScale().y, 0.5f, 1e-4f);
    // Thirteen frames in all reach 0.2 s, where the squash ends and the rest scale returns
    // exactly.
    Loop.RunFrames(6);
    EXPECT_EQ(grass.LocalScale(), glm::vec3(1.0f));
}

}  // namespace

/*
 * Checks how an animator's settings are read from JSON and validated. ParseAnimatorSettings fills
 * the gaps with defaults and throws a ComponentParameterError carrying the path of the offending
 * field. CheckAnimatorSettings applies rules to settings built in code and throws
 * std::invalid_argument. A separate test fixes the hash that turns a parameter's name into its id.
 */
#include "engine/animation/AnimatorSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/animation/AnimatorParameter.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(AnimatorParameterTest, NamesBecomeTheirFnv1aHashAtCompileTime) {
    static_assert(Engine::AnimatorParameter("").Id == 0x811c9dc5u);
    // One round of 32-bit FNV-1a: 0x811c9dc5 xor 0x61, the code of "a", times the prime
    // 0x01000193, cut to 32 bits.
    static_assert(Engine::AnimatorParameter("a").Id == 0xe40c292cu);
    static_assert(Engine::AnimatorParameter("IsMoving") == Engine::AnimatorParameter("IsMoving"));
    EXPECT_NE(Engine::AnimatorParameter("IsMoving").Id, Engine::AnimatorParameter("IsSwamping").Id);
}

TEST(AnimatorSettingsTest, ReadsEveryFieldAndFillsDefaults) {
    const Json parameters = Json::parse(R"({
      "visual": "Body/Model", "speed": 1.2, "blend": 0,
      "idle": { "motion": "bob" },
      "bools": { "IsMoving": { "motion": "bounce", "period": 0.3 }, "IsSwamping": {} },
      "triggers": { "Reveal": { "motion": "squash", "amount": 0.4 }, "Appear": { "motion": "pop", "duration": 0.5 } }
    })");
    // The ordered JSON type keeps members as written, so the bools and triggers can be checked by
    // index. That order also decides which bool's motion wins when several are on.
    const Engine::AnimatorSettings s = Engine::ParseAnimatorSettings(parameters);
    EXPECT_EQ(s.Visual, "Body/Model");
    EXPECT_FLOAT_EQ(s.Speed, 1.2f);
    EXPECT_EQ(s.BlendSeconds, 0.0);
    EXPECT_EQ(s.Idle.Motion, Engine::AnimatorMotion::Bob);
    // Only the motion was given for idle, so the amount and the seconds are the defaults for a
    // bob.
    EXPECT_FLOAT_EQ(s.Idle.Amount, 0.05f);
    EXPECT_DOUBLE_EQ(s.Idle.Seconds, 1.5);
    ASSERT_EQ(s.Bools.size(), 2u);
    EXPECT_EQ(s.Bools[0].Name, "IsMoving");
    EXPECT_FLOAT_EQ(s.Bools[0].Motion.Amount, 0.15f);
    // Seconds holds the "period" of a looping motion and the "duration" of a one-shot, so one
    // field serves both.
    EXPECT_DOUBLE_EQ(s.Bools[0].Motion.Seconds, 0.3);
    EXPECT_EQ(s.Bools[1].Name, "IsSwamping");
    // An empty object still declares the parameter. It can be set, but it moves nothing.
    EXPECT_EQ(s.Bools[1].Motion.Motion, Engine::AnimatorMotion::None);
    ASSERT_EQ(s.Triggers.size(), 2u);
    EXPECT_FLOAT_EQ(s.Triggers[0].Motion.Amount, 0.4f);
    // The amount was given and the duration was not, so each field falls back to its default
    // separately.
    EXPECT_DOUBLE_EQ(s.Triggers[0].Motion.Seconds, 0.25);
    EXPECT_DOUBLE_EQ(s.Triggers[1].Motion.Seconds, 0.5);

    const Engine::AnimatorSettings empty = Engine::ParseAnimatorSettings(Json::object());
    EXPECT_EQ(empty.Visual, "Visual");
    EXPECT_FLOAT_EQ(empty.Speed, 1.0f);
    EXPECT_TRUE(empty.Bools.empty());
}

TEST(AnimatorSettingsTest, RefusesBadParametersNamingTheField) {
    struct Case {
        const char* Parameters;
        const char* Field;
    };
    // Bob and bounce loop, so they belong to idle and bools; squash and pop play once, so they
    // belong to triggers. Each kind takes its own fields: a bounce has no duration and a pop no
    // amount. A squash amount of 1 is refused, as it would flatten the object to zero height. The
    // last case gives one name to a bool and a trigger.
    const Case cases[] = {
        {R"({"visuals": "Visual"})", "visuals"},
        {R"({"visual": 3})", "visual"},
        {R"({"speed": -1})", "speed"},
        {R"({"blend": "fast"})", "blend"},
        {R"({"idle": {"motion": "squash"}})", "idle.motion"},
        {R"({"bools": {"IsMoving": {"motion": "pop"}}})", "bools.IsMoving.motion"},
        {R"({"bools": {"IsMoving": {"motion": "wiggle"}}})", "bools.IsMoving.motion"},
        {R"({"bools": {"IsMoving": {"motion": "bounce", "period": 0}}})", "bools.IsMoving.period"},
        {R"({"bools": {"IsMoving": {"motion": "bounce", "duration": 1}}})", "bools.IsMoving.duration"},
        {R"({"bools": {"IsMoving": {"height": 1}}})", "bools.IsMoving.motion"},
        {R"({"bools": ["IsMoving"]})", "bools"},
        {R"({"triggers": {"Reveal": {"motion": "bob"}}})", "triggers.Reveal.motion"},
        {R"({"triggers": {"Reveal": {"motion": "squash", "amount": 1}}})", "triggers.Reveal.amount"},
        {R"({"triggers": {"Reveal": {"motion": "pop", "amount": 0.1}}})", "triggers.Reveal.amount"},
        {R"({"triggers": {"Reveal": 1}})", "triggers.Reveal"},
        {R"({"bools": {"Same": {}}, "triggers": {"Same": {}}})", ""},
    };
    for (const Case& c : cases) {
        try {
            Engine::ParseAnimatorSettings(Json::parse(c.Parameters));
            ADD_FAILURE() << "accepted " << c.Parameters;
        } catch (const Engine::ComponentParameterError& error) {
            // The path is compared, not the message, so the wording may change freely.
            EXPECT_EQ(error.Field(), c.Field) << c.Parameters << ": " << error.what();
        }
    }
}

TEST(AnimatorSettingsTest, SettingsBuiltInCodeAreCheckedToo) {
    Engine::AnimatorSettings wrongKind;
    // A bounce never ends by itself, so it cannot be a trigger's motion.
    wrongKind.Triggers = {{"Reveal", {Engine::AnimatorMotion::Bounce, 0.1f, 0.5}}};
    EXPECT_THROW(Engine::CheckAnimatorSettings(wrongKind), std::invalid_argument);
    Engine::AnimatorSettings noLength;
    // A loop of zero length has no phase to compute.
    noLength.Bools = {{"IsMoving", {Engine::AnimatorMotion::Bob, 0.1f, 0.0}}};
    EXPECT_THROW(Engine::CheckAnimatorSettings(noLength), std::invalid_argument);
    Engine::AnimatorSettings twice;
    twice.Bools = {{"IsMoving", {}}, {"IsMoving", {}}};
    EXPECT_THROW(Engine::CheckAnimatorSettings(twice), std::invalid_argument);
    // The defaults must pass their own check.
    EXPECT_NO_THROW(Engine::CheckAnimatorSettings(Engine::AnimatorSettings{}));
}

}  // namespace

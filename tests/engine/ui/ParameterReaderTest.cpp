/*
 * Feeds small JSON texts to a parameter reader and checks what it takes, what it refuses and in
 * which words. A helper plays the component: it asks for its parameters by name, then has the
 * unknown ones refused, and turns a thrown error into "field: words" so that the cases fit in a
 * table. The names a component asks for are the ones that count as known, so the refusal has to
 * follow the reads. The last test drives the reader directly, for the names of curves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ParameterReader.h"

namespace {

using Json = nlohmann::ordered_json;

// The parameters of a made-up component that knows "speed" and "label"
// and asks whether "mode" is there without reading it; the field and words
// of the refusal, or empty when all was taken.
std::string ReadSpeedAndLabel(const char* parameters, std::string_view componentName = {},
                              std::string_view badValueWords = {}) {
    try {
        // The ordered JSON type keeps names as written, which makes "the first unknown one" depend
        // on the text: "sped" before "colour" reports "sped", and the other way round "colour".
        const Json json = Json::parse(parameters);
        Engine::ParameterReader reader(json, badValueWords);
        float speed = 1.0f;
        std::string label;
        reader.PositiveNumber("speed", speed);
        reader.String("label", label);
        (void)reader.Has("mode");
        // Has to come last: a name not asked for by now is unknown, so a read placed after it
        // would find its own parameter refused.
        reader.RefuseUnknown(componentName);
    } catch (const Engine::ComponentParameterError& error) {
        return error.Field() + ": " + error.what();
    }
    return {};
}

TEST(ParameterReaderTest, EveryNameAskedForIsKnownAndTheFirstOtherIsRefused) {
    struct Case {
        const char* Parameters;
        const char* ComponentName;
        const char* Refusal;
    };
    const Case cases[] = {
        {R"({})", "", ""},
        {R"({"label": "x", "speed": 2, "mode": 1})", "", ""},
        {R"({"speed": 2, "sped": 3, "colour": 1})", "", "sped: unknown parameter"},
        {R"({"colour": 1, "sped": 3})", "", "colour: unknown parameter"},
        {R"({"sped": 3})", "Mover", "sped: is not a parameter of Mover"},
        // A value is judged as it is read, before the names are.
        {R"({"sped": 3, "speed": 0})", "", "speed: expected a positive number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadSpeedAndLabel(c.Parameters, c.ComponentName), c.Refusal) << c.Parameters;
    }
}

TEST(ParameterReaderTest, OneWordingForEveryBadValueWhenGiven) {
    EXPECT_EQ(ReadSpeedAndLabel(R"({"speed": "fast"})", {}, "is no good"), "speed: is no good");
    EXPECT_EQ(ReadSpeedAndLabel(R"({"label": 3})", {}, "is no good"), "label: is no good");
    EXPECT_EQ(ReadSpeedAndLabel(R"({"label": 3})"), "label: expected a string");
    // Names are still refused as names.
    EXPECT_EQ(ReadSpeedAndLabel(R"({"lable": 3})", "Mover", "is no good"), "lable: is not a parameter of Mover");
}

TEST(ParameterReaderTest, ParametersMustBeAnObject) {
    // Valid JSON texts, so they get past parsing and it is the reader that refuses them.
    for (const char* parameters : {"[]", "3", "null", R"("speed")"}) {
        // The refusal belongs to no single parameter, so the field is empty and the text starts
        // with the colon.
        EXPECT_EQ(ReadSpeedAndLabel(parameters), ": expected an object of parameters") << parameters;
    }
}

TEST(ParameterReaderTest, ReadsTheCurveOfAnEaseByName) {
    const Json json = Json::parse(R"({"in": "InOutSine", "bad": "Wobbly", "number": 3})");
    Engine::ParameterReader reader(json);
    // Starts as `Unset`, so the value found after the first read can have come from nowhere but
    // the JSON.
    Engine::Ease ease = Engine::Ease::Unset;
    reader.Ease("in", ease);
    EXPECT_EQ(ease, Engine::Ease::InOutSine);
    // A missing name is no error and leaves the variable as it was, which is how a component keeps
    // its default.
    reader.Ease("absent", ease);
    EXPECT_EQ(ease, Engine::Ease::InOutSine);
    // An unknown curve name and a value of the wrong type are refused in the same words.
    for (const char* name : {"bad", "number"}) {
        try {
            reader.Ease(name, ease);
            ADD_FAILURE() << name << " was taken";
        } catch (const Engine::ComponentParameterError& error) {
            EXPECT_EQ(error.Field(), name);
            EXPECT_STREQ(error.what(), "expected a curve such as \"OutQuad\"");
        }
    }
    // Neither refusal may have touched the variable on its way to the exception.
    EXPECT_EQ(ease, Engine::Ease::InOutSine);
}

}  // namespace

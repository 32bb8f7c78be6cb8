/*
 * Parses JSON texts holding numbers too large for a double and checks that the error tells where
 * they stand, by line, field path and the number as written. Malformed text must still give the
 * library's own parse error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonText.h"

namespace {

TEST(JsonTextTest, ANumberNoDoubleHoldsIsNamedByItsLineAndField) {
    // Line counts from 1 and goes by the number, not its key: three line breaks come before 1E999
    // in the zones case, hence 4. Field joins keys with dots and puts array positions, from 0, in
    // brackets; it is empty for a bare number. In the last case the path must have left a.b again,
    // and the first of two bad numbers is reported.
    struct Case {
        std::string Text;
        std::size_t Line;
        std::string Field;
        std::string Number;
    };
    const Case cases[] = {
        {"1e999", 1, "", "1e999"},
        {"{\"a\": 1,\n \"b\": -1e400}", 2, "b", "-1e400"},
        {"{\"zones\": [{}, {\"x\": [1, 2]},\n\n  {\"CoinsToUnlock\":\n 1E999}]}", 4, "zones[2].CoinsToUnlock",
         "1E999"},
        {"[[1], [2, [3, 4e999]]]", 1, "[1][1][1]", "4e999"},
        {"{\"a\": {\"b\": {}}, \"c\": 1e999, \"d\": 2e999}", 1, "c", "1e999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            Engine::ParseJsonText<nlohmann::ordered_json>(c.Text);
            ADD_FAILURE() << "parsed";
        } catch (const Engine::JsonNumberRangeError& error) {
            EXPECT_EQ(error.Line(), c.Line);
            EXPECT_EQ(error.Field(), c.Field);
            EXPECT_EQ(error.Number(), c.Number);
            EXPECT_EQ(std::string(error.what()),
                      "line " + std::to_string(c.Line) + ": the number " + c.Number + " is out of range");
        }
    }
}

TEST(JsonTextTest, ALongNumberIsShownByItsStartAndTextThatIsNotJsonStaysAParseError) {
    // A 1 and 400 zeros make the 401 characters that the message counts. Reason is the message
    // without the line prefix that what() has.
    const std::string digits = "1" + std::string(400, '0');
    try {
        Engine::ParseJsonText<nlohmann::json>("{\"n\": " + digits + "}");
        ADD_FAILURE() << "parsed";
    } catch (const Engine::JsonNumberRangeError& error) {
        EXPECT_EQ(error.Reason(), "the number 100000000000000000000000... (401 characters) is out of range");
    }
    EXPECT_THROW(Engine::ParseJsonText<nlohmann::json>("{\"n\": 1e999"), Engine::JsonNumberRangeError)
        << "the number comes before the end of the text is found";
    EXPECT_THROW(Engine::ParseJsonText<nlohmann::json>("{\"n\": }"), nlohmann::json::parse_error);
    EXPECT_EQ(Engine::ParseJsonText<nlohmann::json>("{\"n\": 1e-999}")["n"].get<double>(), 0.0)
        << "a number too small for a double is read as 0, as the library does";
}

}  // namespace

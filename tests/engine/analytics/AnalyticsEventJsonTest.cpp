/*
 * Turns a reported event into one line of JSON text with AnalyticsEventLine and reads it back with
 * ParseAnalyticsEventLine. The first test sends values at the edges of their types through both
 * calls and compares the record with what went in, while also looking at the text itself. The
 * other two cover input that cannot make that round trip: a float JSON has no number for, and
 * lines the parser must refuse with an exact message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/analytics/AnalyticsEventJson.h"

namespace {

using Engine::AnalyticsParameters;

TEST(AnalyticsEventJsonTest, ALineReadsBackAsTheEventThatWasReported) {
    // The values are ones a careless round trip would damage: the lowest int32, the highest
    // uint64, a float with no exact binary form, text with quotes to escape, and maps nested two
    // deep.
    const AnalyticsParameters parameters{
        {"level_number", std::numeric_limits<std::int32_t>::min()},
        {"zone_id", std::numeric_limits<std::uint64_t>::max()},
        {"time", 0.1f},
        {"level_random", false},
        {"level_name", "level_1 \"quoted\""},
        {"placement",
         AnalyticsParameters{{"rewarded_item", AnalyticsParameters{{"type", "Coins"}, {"amount", 20}}}}},
    };
    const std::string line =
        Engine::AnalyticsEventLine("video_ads_watch", parameters, Engine::SecondsToTicks(12.5));
    // One event must stay on one line, because a file of events is split at its newlines when it
    // is read.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // Widened to a double, 0.1f would print as 0.10000000149011612, so the writer has to pick
    // digits for a float.
    EXPECT_NE(line.find(R"("time":{"float":0.1})"), std::string::npos) << "the float's own digits: " << line;
    // A double is exact only up to 2^53 for consecutive integers, so this value survives only if
    // it is never passed through one.
    EXPECT_NE(line.find(R"("zone_id":{"uint64":18446744073709551615})"), std::string::npos) << line;

    const Engine::AnalyticsEventRecord record = Engine::ParseAnalyticsEventLine(line);
    EXPECT_EQ(record.Name, "video_ads_watch");
    EXPECT_DOUBLE_EQ(record.GameTimeSeconds, 12.5);
    EXPECT_EQ(record.Parameters, parameters) << "every value, type and order";
}

TEST(AnalyticsEventJsonTest, AFloatThatIsNoNumberIsWrittenAsNullAndReadAsNaN) {
    const std::string line = Engine::AnalyticsEventLine(
        "e", AnalyticsParameters{{"time", std::numeric_limits<float>::infinity()}}, 0);
    // JSON has no literal for infinity. The type name "float" is still written, so the reader
    // knows what the null stands in.
    EXPECT_NE(line.find(R"("time":{"float":null})"), std::string::npos) << line;
    // The record is a temporary, so the float is copied out within this one statement. Keeping the
    // pointer from AsFloat would leave it dangling.
    const float time = *Engine::ParseAnalyticsEventLine(line).Parameters.Find("time")->AsFloat();
    EXPECT_TRUE(std::isnan(time));
}

TEST(AnalyticsEventJsonTest, ALineThatIsNoEventSaysWhatIsWrong) {
    struct Case {
        const char* Line;
        const char* Message;
    };
    // The first line is 41 bytes long and lacks its closing brace, so the error is at byte 42, one
    // past the end. 2147483648 is one above the int32 maximum, and 1e300 is far above the float
    // maximum of about 3.4e38. In the nested case the message joins the keys with dots, as in
    // parameters.m.k.
    const Case cases[] = {
        {R"({"event":"a","gameTime":1,"parameters":{})", "not JSON: syntax error at byte 42"},
        {R"([1, 2])", "expected a JSON object"},
        {R"({"gameTime":1,"parameters":{}})", "event: expected the event's name"},
        {R"({"event":"","gameTime":1,"parameters":{}})", "event: expected the event's name"},
        {R"({"event":"a","gameTime":"soon","parameters":{}})", "gameTime: expected a number of seconds"},
        {R"({"event":"a","gameTime":1})", "parameters: missing"},
        {R"({"event":"a","gameTime":1,"parameters":[]})", "parameters: expected an object"},
        {R"({"event":"a","gameTime":1,"parameters":{"n":3}})",
         "parameters.n: expected an object of one member naming the type"},
        {R"({"event":"a","gameTime":1,"parameters":{"n":{"int64":3}}})",
         "parameters.n: unknown type \"int64\""},
        {R"({"event":"a","gameTime":1,"parameters":{"n":{"int32":2147483648}}})",
         "parameters.n: expected a 32-bit integer"},
        {R"({"event":"a","gameTime":1,"parameters":{"n":{"int32":1.5}}})",
         "parameters.n: expected a 32-bit integer"},
        {R"({"event":"a","gameTime":1,"parameters":{"id":{"uint64":-1}}})",
         "parameters.id: expected an unsigned 64-bit integer"},
        {R"({"event":"a","gameTime":1,"parameters":{"t":{"float":1e300}}})",
         "parameters.t: expected a number within the range of a float"},
        {R"({"event":"a","gameTime":1,"parameters":{"b":{"bool":1}}})",
         "parameters.b: expected true or false"},
        {R"({"event":"a","gameTime":1,"parameters":{"s":{"string":1}}})", "parameters.s: expected a string"},
        {R"({"event":"a","gameTime":1,"parameters":{"m":{"map":{"k":{"int32":"x"}}}}})",
         "parameters.m.k: expected a 32-bit integer"},
    };
    for (const Case& c : cases) {
        try {
            Engine::ParseAnalyticsEventLine(c.Line);
            // This does not end the test, so the remaining cases still run after a line is wrongly
            // accepted.
            ADD_FAILURE() << "read: " << c.Line;
        } catch (const Engine::AnalyticsLineError& error) {
            // Made a std::string so that the texts are compared and not two char pointers.
            EXPECT_EQ(std::string(error.what()), c.Message) << c.Line;
        }
    }
}

}  // namespace

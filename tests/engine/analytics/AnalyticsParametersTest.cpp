/*
 * Pins down the container that carries an event's parameters: a value keeps the type it was built
 * with, and a map keeps its keys in the order they were first set. The tests build values and maps
 * directly, then read them through Find and the typed accessors, which give pointers that are null
 * when the key or the type does not match. Copies must be deep, since callers change or clear a
 * map after handing it on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsParameters.h"

namespace {

using Engine::AnalyticsParameters;
using Engine::AnalyticsValue;

// Lists the keys in iteration order, so comparing the result checks order and the absence of
// duplicates together.
std::vector<std::string> Keys(const AnalyticsParameters& parameters) {
    std::vector<std::string> keys;
    for (const auto& entry : parameters) keys.push_back(entry.Key);
    return keys;
}

TEST(AnalyticsParametersTest, EachValueKeepsTheTypeItWasGiven) {
    struct Case {
        AnalyticsValue Value;
        AnalyticsValue::Type Type;
        const char* Name;
    };
    // The literal "normal" matters here: a char pointer converts to bool more readily than to
    // std::string, so without a constructor that takes it, it could end up as a Bool.
    const Case cases[] = {
        {std::int32_t{-7}, AnalyticsValue::Type::Int32, "int32"},
        {std::numeric_limits<std::uint64_t>::max(), AnalyticsValue::Type::UInt64, "uint64"},
        {2.5f, AnalyticsValue::Type::Float, "float"},
        {false, AnalyticsValue::Type::Bool, "bool"},
        {"normal", AnalyticsValue::Type::String, "string"},
        {std::string("win"), AnalyticsValue::Type::String, "string"},
        {AnalyticsParameters{{"rewarded_item", "Coins"}}, AnalyticsValue::Type::Map, "map"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Value.GetType(), c.Type) << c.Name;
        EXPECT_EQ(Engine::AnalyticsTypeName(c.Value.GetType()), c.Name);
    }
    EXPECT_EQ(*AnalyticsValue(std::numeric_limits<std::uint64_t>::max()).AsUInt64(), 18446744073709551615ull);
    // The number 1 would fit a uint64, yet the accessor gives null and does not convert.
    EXPECT_EQ(AnalyticsValue(std::int32_t{1}).AsUInt64(), nullptr) << "no reading as another type";
}

TEST(AnalyticsParametersTest, EqualValuesOfDifferentTypesDiffer) {
    // Type takes part in equality, so a test that expects uint64 1 fails when int32 1 was
    // reported.
    EXPECT_NE(AnalyticsValue(std::int32_t{1}), AnalyticsValue(std::uint64_t{1}));
    EXPECT_NE(AnalyticsValue(std::int32_t{1}), AnalyticsValue(1.0f));
    EXPECT_NE(AnalyticsValue(true), AnalyticsValue(std::int32_t{1}));
    EXPECT_NE(AnalyticsValue("1"), AnalyticsValue(std::int32_t{1}));
    EXPECT_EQ(AnalyticsValue(AnalyticsParameters{{"a", 1}}), AnalyticsValue(AnalyticsParameters{{"a", 1}}))
        << "maps compare by what they hold";
    EXPECT_NE(AnalyticsValue(AnalyticsParameters{{"a", 1}}), AnalyticsValue(AnalyticsParameters{{"a", 2}}));
}

TEST(AnalyticsParametersTest, KeysStayInTheOrderTheyWereFirstSet) {
    AnalyticsParameters parameters;
    parameters.Set("level_number", 3).Set("level_name", "level_3").Set("level_count", 8);
    // Setting a key again changes its value but not its place, so "level_name" stays second.
    parameters.Set("level_name", "level_4");
    EXPECT_EQ(Keys(parameters), (std::vector<std::string>{"level_number", "level_name", "level_count"}));
    EXPECT_EQ(*parameters.Find("level_name")->AsString(), "level_4") << "replaced where it stands";
    EXPECT_EQ(parameters.Find("level_loop"), nullptr);

    // An initializer list follows the same rule as Set: "b" comes first from its first entry and
    // holds 3 from its last.
    const AnalyticsParameters listed{{"b", 1}, {"a", 2}, {"b", 3}};
    EXPECT_EQ(Keys(listed), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(*listed.Find("b")->AsInt32(), 3);

    parameters.Clear();
    EXPECT_TRUE(parameters.Empty());
    // A key set after Clear is the only one left, which shows that the key order is emptied along
    // with the values.
    parameters.Set("zone_id", std::uint64_t{7});
    EXPECT_EQ(Keys(parameters), std::vector<std::string>{"zone_id"});
}

TEST(AnalyticsParametersTest, ANestedMapIsAValueOfItsOwn) {
    AnalyticsParameters item{{"rewarded_item", "Coins"}, {"amount", 20}};
    AnalyticsParameters parameters;
    parameters.Set("ad_type", "rewarded").Set("placement", item);
    // Both changes come after the map was stored, so the stored one must still hold amount 20.
    item.Set("amount", 40);
    item.Clear();

    const AnalyticsParameters* placement = parameters.Find("placement")->AsMap();
    // A null here would crash the next line, so the test stops instead.
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(*placement, (AnalyticsParameters{{"rewarded_item", "Coins"}, {"amount", 20}}))
        << "what was set, whatever became of the map it came from";

    // Copying the outer map has to copy the nested one as well. If both shared it, clearing the
    // original could reach into the copy.
    const AnalyticsParameters copy = parameters;
    parameters.Clear();
    ASSERT_NE(copy.Find("placement"), nullptr);
    EXPECT_EQ(*copy.Find("placement")->AsMap()->Find("amount")->AsInt32(), 20);
}

}  // namespace

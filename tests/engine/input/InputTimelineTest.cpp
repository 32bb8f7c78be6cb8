/*
 * Pins the text form of an input timeline: the exact line of JSON for a stick or click entry, and
 * that parsing written text gives the same entries back, down to the bits of the floats. Timelines
 * are built with chained Stick and Click calls, written by ToText and read by Parse, while
 * FormatLine is compared with literal lines. The remaining tests fix how Parse rounds times, which
 * blank lines it accepts, how its errors locate a bad field, and what the builder refuses.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/input/InputTimeline.h"

namespace {

using Engine::InputTimeline;
using Engine::TimelineEntry;

// Compares representations because == holds for 0.0f and -0.0f, which would hide a lost sign.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST(InputTimelineTest, LinesAreTheDocumentedJson) {
    struct Case {
        TimelineEntry Entry;
        const char* Line;
    };
    // Entry times are whole nanoseconds written with nine decimals, so 16'666'666 becomes
    // 0.016666666. 0.1f needs nine significant digits to be restored exactly, hence 0.100000001.
    // Negative zero is written as -0.0, since a plain 0 would read back as positive.
    const Case cases[] = {
        {{TimelineEntry::Kind::Stick, 1'250'000'000, {0.5f, -0.0f}, {}}, R"({"t":1.250000000,"x":0.5,"y":-0.0})"},
        {{TimelineEntry::Kind::Stick, 16'666'666, {0.1f, 0.0f}, {}}, R"({"t":0.016666666,"x":0.100000001,"y":0})"},
        {{TimelineEntry::Kind::Stick, 0, {-1.0f, 1e-8f}, {}}, R"({"t":0.000000000,"x":-1,"y":9.99999994e-09})"},
        {{TimelineEntry::Kind::Click, 3'000'000'000, {}, "GoOn"}, R"({"t":3.000000000,"click":"GoOn"})"},
        {{TimelineEntry::Kind::Click, 0, {}, "say \"hi\""}, R"({"t":0.000000000,"click":"say \"hi\""})"},
    };
    for (const Case& c : cases) EXPECT_EQ(InputTimeline::FormatLine(c.Entry), c.Line);
}

TEST(InputTimelineTest, WritingAndReadingBackIsExact) {
    const float denormal = std::numeric_limits<float>::denorm_min();
    InputTimeline timeline;
    // Several entries may share a time, whether of the same kind or not. The values include the
    // smallest denormal, the largest float below 1 and a label outside ASCII.
    timeline.Stick(0, {0.0f, -0.0f})
        .Stick(16'666'666, {0.1f, -0.7f})
        .Click(16'666'666, "Next level")
        .Stick(1'000'000'001, {0.680451155f, 0.73279357f})
        .Stick(3'600'000'000'017, {denormal, -1.0f})
        .Stick(3'600'000'000'017, {1e-8f, 0.99999994f})
        .Click(86'400'000'000'000, "Über");
    const InputTimeline read = InputTimeline::Parse(timeline.ToText());
    ASSERT_EQ(read.Entries().size(), timeline.Entries().size());
    for (std::size_t i = 0; i < read.Entries().size(); ++i) {
        const TimelineEntry& a = read.Entries()[i];
        const TimelineEntry& b = timeline.Entries()[i];
        EXPECT_EQ(a, b) << "line " << i + 1;
        EXPECT_TRUE(SameBits(a.Stick.x, b.Stick.x) && SameBits(a.Stick.y, b.Stick.y)) << "line " << i + 1;
    }
}

TEST(InputTimelineTest, FloatsAcrossTheStickRangeReadBackBitForBit) {
    // A sweep through the bit patterns of [-1, 1]: the exponents and a
    // spread of mantissas of each.
    InputTimeline timeline;
    std::uint32_t lcg = 12345;
    // 0x3F800000 is 1.0f, so the bound is one past it and x runs from 0 to at most 1. A step of
    // 21379 gives almost 50,000 samples, roughly 392 for each exponent.
    for (std::uint32_t bits = 0; bits < 0x3F800001u; bits += 21379u) {
        // Unsigned arithmetic wraps, so the sequence is the same on every run. The remainder below
        // keeps the pattern at or below that of 1.0f, and the negation puts y in [-1, 0].
        lcg = lcg * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(bits);
        timeline.Stick(0, {value, -std::bit_cast<float>(lcg % 0x3F800001u)});
    }
    const InputTimeline read = InputTimeline::Parse(timeline.ToText());
    ASSERT_EQ(read.Entries().size(), timeline.Entries().size());
    // Counted and checked once, so a broken float format gives one failure instead of thousands.
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < read.Entries().size(); ++i) {
        const glm::vec2 a = read.Entries()[i].Stick;
        const glm::vec2 b = timeline.Entries()[i].Stick;
        if (!SameBits(a.x, b.x) || !SameBits(a.y, b.y)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(InputTimelineTest, SecondsAreRoundedToTheNearestNanosecond) {
    struct Case {
        const char* T;
        Engine::Ticks Expected;
    };
    // 0.0166666664 s is 16'666'666.4 ns and goes down, while 0.0166666666 s is 16'666'666.6 ns and
    // goes up. 600.000000001 needs twelve significant digits, more than a float can hold.
    const Case cases[] = {
        {"0", 0},
        {"2", 2'000'000'000},
        {"0.016666666", 16'666'666},
        {"0.0166666664", 16'666'666},
        {"0.0166666666", 16'666'667},
        {"1e-9", 1},
        {"600.000000001", 600'000'000'001},
    };
    for (const Case& c : cases) {
        const auto read = InputTimeline::Parse(std::string(R"({"t":)") + c.T + R"(,"x":1,"y":0})");
        ASSERT_EQ(read.Entries().size(), 1u) << c.T;
        EXPECT_EQ(read.Entries()[0].Time, c.Expected) << c.T;
    }
}

TEST(InputTimelineTest, EmptyLinesAndWindowsLineEndsAreAccepted) {
    const auto read = InputTimeline::Parse("\n{\"t\":1,\"x\":0.5,\"y\":0}\r\n   \r\n\n{\"t\":1,\"click\":\"A\"}");
    ASSERT_EQ(read.Entries().size(), 2u);
    EXPECT_EQ(read.Entries()[0].Type, TimelineEntry::Kind::Stick);
    EXPECT_EQ(read.Entries()[1].Button, "A");
    EXPECT_TRUE(InputTimeline::Parse("").Entries().empty());
    EXPECT_TRUE(InputTimeline::Parse("\n\n").Entries().empty());
}

TEST(InputTimelineTest, BadLinesNameTheirNumberAndField) {
    const std::string good = R"({"t":1,"x":0,"y":0})";
    struct Case {
        std::string Text;
        std::size_t Line;
        const char* Field;
    };
    // 1e39 is a valid double but exceeds the float range, so y is refused. A time of 0.999 is bad
    // only because the line before it is at 1.
    const Case cases[] = {
        {"{\"t\":1,\"x\":0", 1, ""},
        {good + "\n[1, 2]", 2, ""},
        {good + "\n\n" + R"({"x":0,"y":0})", 3, "t"},
        {R"({"t":"soon","x":0,"y":0})", 1, "t"},
        {R"({"t":-0.5,"x":0,"y":0})", 1, "t"},
        {R"({"t":1e300,"x":0,"y":0})", 1, "t"},
        {good + "\n" + R"({"t":0.999,"x":0,"y":0})", 2, "t"},
        {R"({"t":1,"y":0})", 1, "x"},
        {R"({"t":1,"x":0})", 1, "y"},
        {R"({"t":1,"x":"left","y":0})", 1, "x"},
        {R"({"t":1,"x":0,"y":1e39})", 1, "y"},
        {R"({"t":1,"x":0,"y":null})", 1, "y"},
        {R"({"t":1})", 1, "x"},
        {R"({"t":1,"click":7})", 1, "click"},
        {R"({"t":1,"click":"Go","x":0,"y":0})", 1, "click"},
        {R"({"t":1,"x":0,"y":0,"z":0})", 1, "z"},
    };
    for (const Case& c : cases) {
        try {
            InputTimeline::Parse(c.Text);
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const Engine::InputTimelineError& error) {
            EXPECT_EQ(error.Line(), c.Line) << c.Text;
            EXPECT_EQ(error.Field(), c.Field) << c.Text;
            const std::string expectedStart =
                "line " + std::to_string(c.Line) + ": " + (*c.Field ? std::string(c.Field) + ": " : "");
            EXPECT_EQ(std::string(error.what()).rfind(expectedStart, 0), 0u) << error.what();
        }
    }
}

TEST(InputTimelineTest, BuildingRefusesTimeGoingBackAndDirectionsThatAreNotFinite) {
    InputTimeline timeline;
    timeline.Stick(10, {0.5f, 0.0f});
    EXPECT_THROW(timeline.Click(9, "A"), std::invalid_argument);
    EXPECT_THROW(timeline.Stick(10, {std::numeric_limits<float>::infinity(), 0.0f}), std::invalid_argument);
    // With no earlier entry to compare against, a negative time is still refused.
    EXPECT_THROW(InputTimeline().Stick(-1, {}), std::invalid_argument);
    // The two refused calls on this timeline left nothing behind, so only the entry at 10 remains.
    EXPECT_EQ(timeline.Entries().size(), 1u);
}

}  // namespace

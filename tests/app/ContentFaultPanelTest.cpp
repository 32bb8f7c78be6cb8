/*
 * Checks the panel that lists content faults, first as rows of text and then as drawn items.
 * ContentFaultRows turns the faults and a row width in bytes into a heading, wrapped fault rows
 * and, past eight faults, a count of the rest. DrawContentFaultPanel puts such rows on a draw list
 * behind one rectangle. Both give nothing when there are no faults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ContentFaultPanel.h"
#include "engine/render/DrawList2D.h"

namespace {

using Heapfield::ContentFaultRows;

// Indices start at 0, so the last of 8 faults is zones[7].
std::vector<std::string> Faults(std::size_t count) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < count; ++i)
        faults.push_back("levels/level1.json: zones[" + std::to_string(i) + "]: bad");
    return faults;
}

TEST(ContentFaultPanelTest, ShowsEightFaultsUnderAHeadingAndCountsTheRest) {
    struct Case {
        std::size_t Faults;
        std::size_t Rows;
        std::string Heading;
        std::string Last;
    };
    // Rows are the heading, at most eight faults and, when some are left over, one counting row.
    // With 30 faults that is 1 + 8 + 1 = 10 rows, the last counting 30 - 8 = 22; with exactly 8
    // there is no counting row, hence 9.
    const Case cases[] = {
        {1, 2, "The content has 1 fault; the level plays on as it was:", "levels/level1.json: zones[0]: bad"},
        {8, 9,
         "The content has 8 faults; the level plays on as it was:", "levels/level1.json: zones[7]: bad"},
        {9, 10, "The content has 9 faults; the level plays on as it was:", "+1 more"},
        {30, 10, "The content has 30 faults; the level plays on as it was:", "+22 more"},
    };
    for (const Case& c : cases) {
        // Sixty bytes hold each of these 33-byte faults on one row, so wrapping does not disturb
        // the row counts.
        const auto rows = ContentFaultRows(Faults(c.Faults), 60);
        // Stops the test on a wrong count, because front() and back() need a row to be there.
        ASSERT_EQ(rows.size(), c.Rows) << c.Faults;
        EXPECT_EQ(rows.front(), c.Heading);
        EXPECT_EQ(rows.back(), c.Last);
    }
    EXPECT_TRUE(ContentFaultRows({}, 60).empty());
}

// A long fault wraps at spaces, indented after its first row, within the
// row's bytes; past three rows it ends in "...". A word longer than a row
// is cut, never inside a character.
TEST(ContentFaultPanelTest, ALongFaultWrapsAtSpacesAndEndsInAnEllipsis) {
    struct Case {
        std::string Fault;
        std::vector<std::string> Rows;
    };
    // With 10 bytes to a row, "aaaa bbbb" takes 9 and " cccc" would make 14, so it moves down
    // behind a four-space indent. In the second case the third row still has text after it, so it
    // is cut to 4 + 3 + 3 = 10 bytes, dots included. The accented letter takes two bytes: five
    // fill a row, and after the nine bytes of "abcdefghi" one no longer fits and moves down whole.
    const Case cases[] = {
        {"aaaa bbbb cccc", {"aaaa bbbb", "    cccc"}},
        {"aaaa bbbb cccc dddd eeee ffff gggg", {"aaaa bbbb", "    cccc", "    ddd..."}},
        {"abcdefghijklmno", {"abcdefghij", "    klmno"}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "    \xC3\xA9"}},
        {"abcdefghi\xC3\xA9xyz", {"abcdefghi", "    \xC3\xA9xyz"}},
    };
    for (const Case& c : cases) {
        const auto rows = ContentFaultRows({c.Fault}, 10);
        // The first row is the heading, which the expected rows leave out.
        EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.end()), c.Rows) << c.Fault;
        for (const auto& row : rows) {
            // The heading is not held to the row width, so it is exempt; rfind from position 0 is
            // a test for a prefix.
            if (row.rfind("The content", 0) != 0) {
                EXPECT_LE(row.size(), 10u) << row;
            }
        }
    }
}

// Drawn at the UI's scale across the top of the canvas, over what came
// before it; nothing at all once the faults are gone.
TEST(ContentFaultPanelTest, DrawsOnePanelAndARowOfTextEachAtTheUisScale) {
    Engine::DrawList2D out;
    Heapfield::DrawContentFaultPanel(out, {}, 2.0f, {540.0f, 960.0f});
    EXPECT_TRUE(out.Items().empty());
    Heapfield::DrawContentFaultPanel(out, Faults(12), 2.0f, {540.0f, 960.0f});
    // One rectangle, then the heading, eight faults and the counting row.
    ASSERT_EQ(out.Items().size(), 1u + 10u);
    const auto& panel = out.Items().front();
    EXPECT_EQ(panel.Type, Engine::DrawList2D::Item::Kind::Rect);
    // The panel keeps a margin of 8 units at each side of the 540-unit canvas, and scale 2 turns
    // that into 16 on the left and 1064 on the right.
    EXPECT_FLOAT_EQ(panel.Min.x, 16.0f);
    EXPECT_FLOAT_EQ(panel.Max.x, 2.0f * (540.0f - 8.0f));
    EXPECT_LT(panel.Max.y, 2.0f * 960.0f / 3.0f) << "the top of the window, the level shows below";
    for (std::size_t i = 1; i < out.Items().size(); ++i) {
        const auto& row = out.Items()[i];
        EXPECT_EQ(row.Type, Engine::DrawList2D::Item::Kind::Text);
        EXPECT_GT(row.Min.y, panel.Min.y);
        EXPECT_LT(row.Min.y, panel.Max.y);
        // The first text row follows the panel, not another row, so there is no row above to
        // compare it with.
        if (i > 1) {
            EXPECT_GT(row.Min.y, out.Items()[i - 1].Min.y) << "rows go down";
        }
    }
    EXPECT_EQ(out.Items().back().Text, "+4 more");
}

}  // namespace

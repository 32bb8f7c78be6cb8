/*
 * Drives JsonLinesAnalytics against real files: ReportEvent buffers an event and SendEvents
 * appends the buffer to the file as lines. The tests read the file back through the event parser
 * and compare it with what was reported. They cover the size bound, which drops the oldest lines
 * when a send would pass it, and failed writes, after which the events stay buffered for the next
 * send. The bounds are given in multiples of one line's length, so expected contents can be worked
 * out by counting lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEventJson.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/platform/AtomicFile.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::AnalyticsParameters;

// Gives each test a folder of its own and helpers that read the file back. Loop supplies the game
// time and Log collects the warnings.
class JsonLinesAnalyticsTest : public Testing::LoopFixture {
protected:
    JsonLinesAnalyticsTest() : Folder(Testing::FreshTestFolder("analytics")) {}

    // Parses the file as it is now. A file that cannot be read gives an empty list, and a line
    // that is no event throws and so fails the test.
    std::vector<Engine::AnalyticsEventRecord> Written() const {
        std::vector<Engine::AnalyticsEventRecord> events;
        const auto text = Engine::ReadWholeFile(File);
        if (!text)
            return events;
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);)
            events.push_back(Engine::ParseAnalyticsEventLine(line));
        return events;
    }
    // Works only for events made by Numbered, since it dereferences "n" without a check.
    std::vector<int> WrittenNumbers() const {
        std::vector<int> numbers;
        for (const auto& event : Written()) numbers.push_back(*event.Parameters.Find("n")->AsInt32());
        return numbers;
    }
    // Events of one length: "n" from 10 to 99.
    static AnalyticsParameters Numbered(int n) { return AnalyticsParameters{{"n", n}}; }
    // The length of one line plus its newline. It is measured at game time 0, so the tests that
    // count lines do not advance the loop: a time with more digits would make longer lines.
    static std::size_t NumberedLineBytes() {
        return Engine::AnalyticsEventLine("e", Numbered(10), 0).size() + 1;
    }

    fs::path Folder;
    // Built from Folder, so it must be declared after it. It is not const because one test points
    // it at another folder.
    fs::path File = Folder / Engine::AnalyticsFileName;
};

TEST_F(JsonLinesAnalyticsTest, EventsWaitForTheSendAndKeepTheGameTimeOfTheirReport) {
    Engine::JsonLinesAnalytics analytics(File, Loop.Time(), Log);
    Loop.Advance(1.0);
    analytics.ReportEvent("level_start", AnalyticsParameters{{"level_number", 1}});
    // Taken before the loop moves on, to tell the time of the report from the time of the send,
    // three seconds later.
    const double reportedAt = Loop.Time().TimeSeconds();
    Loop.Advance(2.0);
    analytics.ReportEvent("zone_unlock", AnalyticsParameters{{"zone_id", std::uint64_t{110002}}});
    EXPECT_FALSE(fs::exists(File)) << "nothing is written before a send";
    EXPECT_EQ(analytics.BufferedEvents(), 2u);

    Loop.Advance(1.0);
    analytics.SendEvents();
    const auto events = Written();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Name, "level_start");
    EXPECT_DOUBLE_EQ(events[0].GameTimeSeconds, reportedAt);
    EXPECT_EQ(events[1].Name, "zone_unlock");
    EXPECT_EQ(analytics.BufferedEvents(), 0u);

    analytics.SendEvents();
    EXPECT_EQ(Written().size(), 2u) << "a send with nothing buffered writes nothing";
    analytics.ReportEvent("level_finish", {});
    analytics.SendEvents();
    EXPECT_EQ(Written().size(), 3u) << "appended";
}

TEST_F(JsonLinesAnalyticsTest, TheCallerMayClearItsDictionaryRightAfterTheReport) {
    Engine::JsonLinesAnalytics analytics(File, Loop.Time(), Log);
    AnalyticsParameters eventData;
    eventData.Set("level_number", 3).Set("placement", AnalyticsParameters{{"rewarded_item", "Coins"}});
    analytics.ReportEvent("level_start", eventData);
    // The same map is reused for the next event. Had the buffer only referred to it, both events
    // would end up with the parameters it held last.
    eventData.Clear();
    eventData.Set("zone_id", std::uint64_t{9});
    analytics.ReportEvent("zone_unlock", eventData);
    eventData.Clear();
    analytics.SendEvents();

    const auto events = Written();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Parameters,
              (AnalyticsParameters{{"level_number", 3},
                                   {"placement", AnalyticsParameters{{"rewarded_item", "Coins"}}}}));
    EXPECT_EQ(events[1].Parameters, (AnalyticsParameters{{"zone_id", std::uint64_t{9}}}));
}

TEST_F(JsonLinesAnalyticsTest, AFullFileLosesItsOldestHalfAtTheNextSend) {
    // Room for ten lines exactly.
    Engine::JsonLinesAnalytics analytics(File, Loop.Time(), Log, 10 * NumberedLineBytes());
    // Sending after each report makes ten appends, and the tenth fills the file to the byte
    // without dropping anything.
    for (int n = 10; n < 20; ++n) {
        analytics.ReportEvent("e", Numbered(n));
        analytics.SendEvents();
    }
    EXPECT_EQ(fs::file_size(File), 10 * NumberedLineBytes()) << "full, not past the bound";
    EXPECT_EQ(WrittenNumbers().front(), 10);

    analytics.ReportEvent("e", Numbered(20));
    analytics.SendEvents();
    // The eleventh line does not fit, so the older five of ten lines go, 10 to 14. The five kept
    // and the new one make six.
    EXPECT_EQ(WrittenNumbers(), (std::vector<int>{15, 16, 17, 18, 19, 20}));

    // A send larger than the room left drops as much more of the oldest as it needs.
    for (int n = 21; n < 29; ++n) analytics.ReportEvent("e", Numbered(n));
    analytics.SendEvents();
    // Six lines are in the file and eight are coming. Dropping half would leave three and make
    // eleven, one too many, so only 19 and 20 stay.
    EXPECT_EQ(WrittenNumbers(), (std::vector<int>{19, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_LE(fs::file_size(File), 10 * NumberedLineBytes());
}

TEST_F(JsonLinesAnalyticsTest, TheBoundHoldsForTheFileAnEarlierRunLeft) {
    {
        // The block ends this instance before the next one opens the same file, as between two
        // runs of a program.
        Engine::JsonLinesAnalytics earlier(File, Loop.Time(), Log, 4 * NumberedLineBytes());
        for (int n = 10; n < 14; ++n) earlier.ReportEvent("e", Numbered(n));
        earlier.SendEvents();
    }
    Engine::JsonLinesAnalytics analytics(File, Loop.Time(), Log, 4 * NumberedLineBytes());
    analytics.ReportEvent("e", Numbered(14));
    analytics.SendEvents();
    // The second instance has written nothing itself, so it must count the four lines already
    // there. Half of them, 10 and 11, make way for 14.
    EXPECT_EQ(WrittenNumbers(), (std::vector<int>{12, 13, 14}));
}

TEST_F(JsonLinesAnalyticsTest, AFailedWriteIsLoggedOnceAndTheEventsWaitForTheNext) {
    const fs::path missingFolder = Folder / "not-yet";
    Engine::JsonLinesAnalytics analytics(missingFolder / Engine::AnalyticsFileName, Loop.Time(), Log);
    for (int n = 10; n < 13; ++n) {
        analytics.ReportEvent("e", Numbered(n));
        // A failed write must not throw into the caller, because analytics may not stop the game
        // loop.
        EXPECT_NO_THROW(analytics.SendEvents());
    }
    // Three sends failed but only one warning is expected, so a lasting fault does not fill the
    // log.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "Analytics events could not be written"), 1);
    EXPECT_TRUE(Log.Contains((missingFolder / Engine::AnalyticsFileName).string()))
        << "the log names the file";
    EXPECT_EQ(analytics.BufferedEvents(), 3u);

    // Only the folder was in the way. The next send then writes all three events in the order they
    // were reported.
    fs::create_directories(missingFolder);
    analytics.SendEvents();
    EXPECT_EQ(analytics.BufferedEvents(), 0u);
    // Points the reading helpers at the file this test wrote.
    File = missingFolder / Engine::AnalyticsFileName;
    EXPECT_EQ(WrittenNumbers(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "Analytics events could not be written"), 1);
}

TEST_F(JsonLinesAnalyticsTest, EventsWaitingOnAFailingDiskKeepOnlyTheNewestThatFit) {
    // A folder where the file should be: no write can succeed until it goes.
    fs::create_directories(File);
    Engine::JsonLinesAnalytics analytics(File, Loop.Time(), Log, 3 * NumberedLineBytes());
    for (int n = 10; n < 20; ++n) {
        analytics.ReportEvent("e", Numbered(n));
        analytics.SendEvents();
    }
    // The bound applies to the buffer too: of ten events, the last three fit within three lines'
    // worth of bytes.
    EXPECT_EQ(analytics.BufferedEvents(), 3u);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "Analytics events could not be written"), 1);
    // Removes the empty folder, so that a file can be created under that name.
    fs::remove(File);
    analytics.SendEvents();
    EXPECT_EQ(WrittenNumbers(), (std::vector<int>{17, 18, 19}));
}

}  // namespace

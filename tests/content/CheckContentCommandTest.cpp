/*
 * Runs the game as a child process with --check-content and compares its exit code and output with
 * the expected fault lines; one test only parses the option in process. The faulty runs work on
 * scratch folders, mostly a copy of the shipped content with one file rewritten, so the shipped
 * files stay as they are. The runs pass a --data-dir under the test build's folder, except the one
 * that redirects HOME to see what gets created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/CommandLine.h"
#include "content/ContentFolderSupport.h"
#include "support/ProcessRunner.h"

namespace {

// Dropping stderr keeps the game's other messages out of Output, which several tests compare
// whole.
Testing::ProcessResult RunGame(const std::string& arguments) { return Testing::RunGame(arguments, "2>/dev/null"); }

// Puts a program name in front, since the parser gets a full argv. An empty result means either
// that the option was absent or that parsing failed; the expectation tells the two apart and shows
// the parser's messages.
std::optional<std::filesystem::path> Parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "heapfield");
    std::ostringstream out, err;
    const auto parsed = Heapfield::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    EXPECT_TRUE(parsed.Options.has_value()) << err.str();
    return parsed.Options ? parsed.Options->CheckContent : std::nullopt;
}

TEST(CheckContentCommandTest, TheOptionTakesAFolderOrFallsBackToTheContentFolder) {
    EXPECT_FALSE(Parsed({"--headless"}).has_value());
    EXPECT_EQ(Parsed({"--check-content", "/tmp/some"}), std::filesystem::path("/tmp/some"));
    const std::string content = Testing::ContentFolder().string();
    EXPECT_EQ(Parsed({"--content", content.c_str(), "--check-content"}), std::filesystem::path(content));
}

TEST(CheckContentCommandTest, ExitsZeroOnTheShippedContentAndOneWithALinePerFault) {
    const std::string dataDir = (std::filesystem::path(HEAPFIELD_TEST_BINARY_DIR) / "check-content-data").string();
    const auto clean = RunGame("--data-dir " + dataDir + " --check-content " + Testing::ContentFolder().string());
    EXPECT_EQ(clean.ExitCode, 0) << clean.Output;
    EXPECT_EQ(clean.Output, "");

    Testing::ScratchContent scratch("command");
    scratch.Write("catalog.json", R"({"LevelDataChain": [], "Shipp": 1})");
    const auto faulty = RunGame("--data-dir " + dataDir + " --check-content " + scratch.Root().string());
    EXPECT_EQ(faulty.ExitCode, 1);
    EXPECT_NE(faulty.Output.find("catalog.json: Shipp: unknown field\n"), std::string::npos) << faulty.Output;
    EXPECT_NE(faulty.Output.find("catalog.json: LevelDataChain: the chain holds no level\n"), std::string::npos)
        << faulty.Output;
}

// Without --data-dir the game's data folder is the user's; a check of the
// content creates nothing there.
TEST(CheckContentCommandTest, CheckingTouchesNoDataFolder) {
    const auto home = std::filesystem::path(HEAPFIELD_TEST_BINARY_DIR) / "tmp" / "check-content-home";
    // Anything left by an earlier run would fail the emptiness check below.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether HOME was set.
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    setenv("HOME", home.c_str(), 1);
    // Lies inside home, so one emptiness check covers both variables.
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    const auto run = RunGame("--check-content " + Testing::ContentFolder().string());
    unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", oldHome.c_str(), 1);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // The message is built only on failure, when the folder has an entry for the iterator to point
    // at.
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the check made " << std::filesystem::directory_iterator(home)->path();
}

// Whitespace after the document keeps it JSON: only its size is wrong.
TEST(CheckContentCommandTest, AContentFileAboveTheLargestSizeIsAFaultOfItsOwn) {
    const std::string dataDir = (std::filesystem::path(HEAPFIELD_TEST_BINARY_DIR) / "check-content-data").string();
    for (const std::string file : {"catalog.json", "levels/level2.json", "templates/ship.json"}) {
        SCOPED_TRACE(file);
        Testing::ScratchContent scratch("oversized");
        scratch.CopyShipped();
        // The added spaces alone make up 16777216 bytes, so the file passes the limit by the
        // length of its shipped text: 5000 bytes would become 16782216.
        const std::string text = Testing::ReadContent(file) + std::string(16 * 1024 * 1024, ' ');
        scratch.Write(file, text);

        const auto run = RunGame("--data-dir " + dataDir + " --check-content " + scratch.Root().string());
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Output, file + ": (top level): the file holds " + std::to_string(text.size()) +
                                  " bytes, more than the 16777216 a content file may\n");
    }
}

// Overflowing numbers in each kind of content file are faults of that file,
// at the field and the line where they stand.
TEST(CheckContentCommandTest, AnOverflowingNumberIsAFaultOfItsFileFieldAndLine) {
    struct Case {
        std::string File;
        std::string Key;  // the first number after its first match becomes Number
        std::string Number;
        std::string Field;
    };
    const Case cases[] = {
        {"catalog.json", "\"MovementSpeed\":", "1e999", "PlayerData.Player.MovementSpeed"},
        {"levels/level1.json", "\"CoinsToUnlock\":", "1e400", "zones[1].CoinsToUnlock"},
        {"templates/ship.json", "\"position\":", "-1e999", "children[0].children[0].position[0]"},
    };
    const std::string dataDir = (std::filesystem::path(HEAPFIELD_TEST_BINARY_DIR) / "check-content-data").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Testing::ScratchContent scratch("overflow");
        scratch.CopyShipped();
        std::string text = Testing::ReadContent(c.File);
        const std::size_t key = text.find(c.Key);
        ASSERT_NE(key, std::string::npos);
        // Skipping the bracket reaches the first element of an array: in "position": [1.5, 0, 2]
        // start is at the 1 and end at the comma after 1.5, which gives [-1e999, 0, 2].
        const std::size_t start = text.find_first_not_of(" \n[", key + c.Key.size());
        const std::size_t end = text.find_first_not_of("-+.0123456789eE", start);
        // A value that is no number leaves end equal to start, and the replace would then insert
        // instead of overwrite.
        ASSERT_GT(end, start);
        text.replace(start, end - start, c.Number);
        scratch.Write(c.File, text);
        // Counts the newlines before the number; start still holds after the replace, which
        // changes nothing in front of it.
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n');

        const auto run = RunGame("--data-dir " + dataDir + " --check-content " + scratch.Root().string());
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Output, c.File + ": " + c.Field + ": line " + std::to_string(line) + ": the number " + c.Number +
                                  " is out of range\n");
    }
}

}  // namespace

/*
 * Checks the small binary file in which a run notes how far it got: frames finished, saves begun
 * and saves written. The file is read back as an array of 64-bit words and compared with the
 * loop's clock and with hashes of the save texts. Two tests call the progress object by hand in
 * the order of a run, Writing before Written; the last lets a headless run fill the file.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRun.h"
#include "app/RunProgressFile.h"
#include "engine/core/CaptureLog.h"
#include "engine/platform/AtomicFile.h"
#include "save/GameSaveDataJson.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
namespace Progress = Heapfield::RunProgress;

// Throws if the file is missing. A wrong size is reported but does not stop the test, so the copy
// is limited to the bytes there are and the remaining words stay zero.
std::vector<std::uint64_t> Words(const fs::path& file) {
    const std::string bytes = Engine::ReadWholeFile(file).value();
    EXPECT_EQ(bytes.size(), Progress::WordCount * sizeof(std::uint64_t));
    std::vector<std::uint64_t> words(Progress::WordCount);
    std::memcpy(words.data(), bytes.data(), std::min(bytes.size(), words.size() * sizeof(std::uint64_t)));
    return words;
}

// Hashes the text the save writer produces for the record, which is what the progress file is
// expected to have hashed.
std::uint64_t HashOf(const Tidewren::GameSaveData& record) {
    std::string text;
    Tidewren::WriteSaveText(record, text);
    return Progress::TextHash(text);
}

// Records that differ only in their level index, so each save in a test has a hash of its own.
Tidewren::GameSaveData Level(std::int32_t index) {
    Tidewren::GameSaveData record;
    record.Version = "0.3.2";
    record.LevelIndex = index;
    return record;
}

class RunProgressFileTest : public Testing::LoopFixture {
protected:
    fs::path File = Testing::FreshTestFolder("progress") / "progress";
};

TEST_F(RunProgressFileTest, KeepsTheLastFinishedFrame) {
    Heapfield::RunProgressFile progress(File, Loop);
    // Read before a frame has run: construction alone must leave a valid file with a count of
    // zero.
    EXPECT_EQ(Words(File)[Progress::MagicWord], Progress::Magic);
    EXPECT_EQ(Words(File)[Progress::FramesRun], 0u);
    Loop.RunFrames(90);
    // One call after 90 frames is enough, since the count is taken from the loop and is not a
    // tally of calls. 90 frames at 60 fps are 1.5 s.
    progress.FrameDone();
    const auto words = Words(File);
    EXPECT_EQ(words[Progress::FramesRun], 90u);
    EXPECT_EQ(words[Progress::FrameTicks], std::bit_cast<std::uint64_t>(Engine::SecondsToTicks(1.5)));
}

// Slots go round: the newest RememberedSaves saves are kept, each with the
// frame that collected it and the hash of the text written.
TEST_F(RunProgressFileTest, RemembersTheNewestSavesAndTheNewestWritten) {
    Heapfield::RunProgressFile progress(File, Loop);
    // With 60 frames before each save, save n is collected at exactly n seconds, which is the time
    // expected below.
    for (std::int32_t n = 1; n <= 10; ++n) {
        Loop.RunFrames(60);
        progress.Writing(Level(n));
        // Saves 1 to 7 succeed, 8 fails, and 9 and 10 are begun without any word of their outcome.
        if (n <= 8) progress.Written(n != 8);
    }
    const auto words = Words(File);
    EXPECT_EQ(words[Progress::SavesBegun], 10u);
    EXPECT_EQ(words[Progress::SavesWritten], 7u) << "save 8 failed; 9 and 10 are not heard yet";
    for (std::uint64_t n = 3; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(words[Progress::SaveWord(n, Progress::Number)], n);
        EXPECT_EQ(words[Progress::SaveWord(n, Progress::Ticks)],
                  std::bit_cast<std::uint64_t>(Engine::SecondsToTicks(static_cast<double>(n))));
        EXPECT_EQ(words[Progress::SaveWord(n, Progress::Hash)], HashOf(Level(static_cast<std::int32_t>(n))));
    }
    // If the hash ignored the level index, the comparisons above could not tell one save from
    // another.
    EXPECT_NE(HashOf(Level(1)), HashOf(Level(2)));
}

// A whole headless run: every save it made was heard written, and the file
// it left holds the newest one.
TEST(RunProgressFileRunTest, AHeadlessRunKeepsItsFramesAndSaves) {
    const fs::path folder = Testing::FreshTestFolder("progress-run");
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.Seconds = 11;
    options.DataDir = folder / "data";
    options.ProgressFile = folder / "progress";
    options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    Engine::CaptureLog log;
    std::ostringstream out;
    ASSERT_EQ(Heapfield::RunHeadless(options, Engine::AppInfo{"0.3.2"}, log, out, [] { return false; }).ExitCode, 0);
    const auto words = Words(*options.ProgressFile);
    // 11 seconds at 60 fps.
    EXPECT_EQ(words[Progress::FramesRun], 660u);
    EXPECT_EQ(words[Progress::SavesBegun], 3u) << "at 5 s, at 10 s and at the quit";
    EXPECT_EQ(words[Progress::SavesWritten], 3u);
    EXPECT_EQ(words[Progress::SaveWord(1, Progress::Ticks)], std::bit_cast<std::uint64_t>(Engine::SecondsToTicks(5.0)));
    // Hashing the file as it lies on disk ties the third entry to the very bytes that were saved.
    const std::string saved = Engine::ReadWholeFile(*options.DataDir / "GameSaveData.sv").value();
    EXPECT_EQ(words[Progress::SaveWord(3, Progress::Hash)], Progress::TextHash(saved));
}

}  // namespace

/*
 * Writes 64-bit words through the shared file object and reads the same file back by ordinary
 * means, to show that a store needs no flush, close or destructor to be seen. One test lets a
 * forked child store a word and die by a signal, and the parent then reads the file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/SharedWordsFile.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Reads past the writer's own object; bytes after the last whole word are dropped, so 20 bytes
// give 2 words.
std::vector<std::uint64_t> WordsInFile(const fs::path& file) {
    const std::string bytes = Engine::ReadWholeFile(file).value();
    std::vector<std::uint64_t> words(bytes.size() / sizeof(std::uint64_t));
    std::memcpy(words.data(), bytes.data(), words.size() * sizeof(std::uint64_t));
    return words;
}

TEST(SharedWordsFileTest, StartsAtZeroOverAnOldFileAndEveryStoreIsInTheFileAtOnce) {
    const fs::path file = Testing::FreshTestFolder("words") / "words";
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before it is opened again. Its 50 bytes would read as 6 words if the length were kept.
    std::ofstream(file) << "an older, longer file that is truncated and zeroed";
    Engine::SharedWordsFile words(file, 3);
    EXPECT_EQ(WordsInFile(file), (std::vector<std::uint64_t>{0, 0, 0}));
    words.Store(0, 7);
    words.Store(2, 0xffffffffffffffff);
    EXPECT_EQ(WordsInFile(file), (std::vector<std::uint64_t>{7, 0, 0xffffffffffffffff})) << "read while still mapped";
    EXPECT_EQ(words.Load(2), 0xffffffffffffffff);
}

// What the file is for: a process killed with no chance to write leaves
// every word it stored.
TEST(SharedWordsFileTest, AKilledWriterLeavesWhatItStored) {
    const fs::path file = Testing::FreshTestFolder("words") / "words";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::SharedWordsFile words(file, 2);
        words.Store(1, 42);
        ::raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a child that died by the signal from one that got as far as _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WordsInFile(file), (std::vector<std::uint64_t>{0, 42}));
}

TEST(SharedWordsFileTest, AWordOutsideTheFileIsAFaultAndAFileThatCannotBeMadeIsNamed) {
    const fs::path folder = Testing::FreshTestFolder("words");
    Engine::SharedWordsFile words(folder / "words", 2);
    // Two words have the indices 0 and 1, so 2 is the first one outside.
    EXPECT_THROW(words.Store(2, 1), std::out_of_range);
    EXPECT_THROW(static_cast<void>(words.Load(2)), std::out_of_range);
    try {
        Engine::SharedWordsFile missing(folder / "no-such-folder" / "words", 2);
        ADD_FAILURE() << "made a file in a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-folder/words"), std::string::npos) << error.what();
    }
}

}  // namespace

/*
 * Checks atomic file replacement and the clean-up of temporaries that interrupted writes leave
 * behind, using real files and process ids. A temporary's name is the target's name followed by
 * ".tmp-", a process id and a number, and the clean-up is expected to judge by these parts. Each
 * test starts from a fresh folder and compares its whole listing, so a stray or missing file shows
 * up as well as wrong contents.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "support/AllocationCounter.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended (and been reaped).
pid_t EndedProcess() {
    // The child leaves through _exit, which skips exit handlers and does not flush output buffers
    // copied from the parent. Until waitpid reaps it, the ended child would remain a zombie whose
    // id still exists.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// Sorted because directory_iterator gives entries in no specified order.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFileTest, TemporariesOfEndedRunsAreRemovedAndNothingElse) {
    const fs::path folder = Testing::FreshTestFolder("temporaries");
    const fs::path save = folder / "GameSaveData.sv";
    const std::string ended = std::to_string(EndedProcess());
    const std::string self = std::to_string(getpid());
    // The parent process stands for another run that is still alive.
    const std::string running = std::to_string(getppid());
    for (const std::string& name : std::vector<std::string>
         {"GameSaveData.sv", "GameSaveData.sv.damaged-20240131T235959Z",
          "GameSaveData.sv.tmp-" + ended + "-7",    // a whole record, its writer killed before the rename
          "GameSaveData.sv.tmp-" + ended + "-8",    // empty, killed at once
          "GameSaveData.sv.tmp-" + self + "-900",   // this process's id, but no write of it has this open
          "GameSaveData.sv.tmp-" + running + "-1",  // a running process may still be writing it
          "Other.sv.tmp-" + ended + "-1", "GameSaveData.sv.tmp-notes",
          "GameSaveData.sv.tmp-" + ended + "-x"}) {
        std::ofstream out(folder / name);
        // Opening the stream already creates the file, so the one ending in -8 stays empty. It
        // must be removed just like a complete one.
        if (!name.ends_with("-8"))
            out << R"({"LevelIndex":3})";
    }

    std::vector<std::string> removed;
    for (const auto& path : Engine::RemoveAbandonedTemporaries(save))
        removed.push_back(path.filename().string());
    std::sort(removed.begin(), removed.end());

    std::vector<std::string> expectedRemoved{"GameSaveData.sv.tmp-" + ended + "-7",
                                             "GameSaveData.sv.tmp-" + ended + "-8",
                                             "GameSaveData.sv.tmp-" + self + "-900"};
    // Names compare as text, so the order depends on the ids: 1000 sorts before 950. Sorting both
    // sides keeps the comparison independent of them.
    std::sort(expectedRemoved.begin(), expectedRemoved.end());
    EXPECT_EQ(removed, expectedRemoved);
    // The name ending in -x stays although its process has ended, since its last part is not a
    // number, and Other.sv's temporary stays because it belongs to a different target.
    std::vector<std::string> expectedLeft{"GameSaveData.sv",
                                          "GameSaveData.sv.damaged-20240131T235959Z",
                                          "GameSaveData.sv.tmp-" + ended + "-x",
                                          "GameSaveData.sv.tmp-" + running + "-1",
                                          "GameSaveData.sv.tmp-notes",
                                          "Other.sv.tmp-" + ended + "-1"};
    std::sort(expectedLeft.begin(), expectedLeft.end());
    EXPECT_EQ(Names(folder), expectedLeft);
}

TEST(AtomicFileTest, AWriteLeavesNoTemporaryBehind) {
    const fs::path folder = Testing::FreshTestFolder("temporaries");
    const fs::path save = folder / "GameSaveData.sv";
    // Success is an empty optional; a failure carries its message.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Engine::WriteFileAtomically(save, "{}\n"), std::nullopt);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"GameSaveData.sv"});
    EXPECT_TRUE(Engine::RemoveAbandonedTemporaries(save).empty());
}

TEST(AtomicFileTest, AWriterUsedAgainReplacesTheFileEachTimeAndNamesWhatFailed) {
    const fs::path folder = Testing::FreshTestFolder("temporaries");
    const fs::path save = folder / "GameSaveData.sv";
    Engine::AtomicFileWriter writer(save);
    // The second text is shorter than the first, so bytes left over from the earlier contents
    // would show when the file is read back.
    for (const std::string text : {"{\"LevelIndex\":1}\n", "{}\n", "{\"LevelIndex\":12345678901234567890}\n"}) {
        ASSERT_EQ(writer.Write(text), std::nullopt);
        EXPECT_EQ(Engine::ReadWholeFile(save), text);
    }
    EXPECT_EQ(Names(folder), std::vector<std::string>{"GameSaveData.sv"});

    // The folder "gone" is never created, so the write already fails when it creates its
    // temporary.
    Engine::AtomicFileWriter lost(folder / "gone" / "GameSaveData.sv");
    const std::optional<std::string> failure = lost.Write("{}\n");
    ASSERT_TRUE(failure.has_value());
    // The expected text stops before the temporary's number, which the test leaves open. Searching
    // with rfind from position 0 matches at the very start only, so it acts as a prefix check.
    const std::string start = "cannot create " + (folder / "gone" / "GameSaveData.sv.tmp-").string() +
                              std::to_string(getpid()) + "-";
    EXPECT_EQ(failure->rfind(start, 0), 0u) << *failure;
    EXPECT_TRUE(failure->ends_with(": No such file or directory")) << *failure;
    // The failed write must leave the earlier file in place and must not create the folder it
    // lacked.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"GameSaveData.sv"});
}

TEST(AtomicFileTest, AWriterReplacingItsFileAgainAllocatesNothing) {
    const fs::path folder = Testing::FreshTestFolder("temporaries");
    Engine::AtomicFileWriter writer(folder / "GameSaveData.sv");
    // The first write happens before counting starts, so the promise covers only later writes by
    // the same writer.
    ASSERT_EQ(writer.Write("{}\n"), std::nullopt);
    Testing::AllocationCounter counter;
    // The checks run under the counter too, so a passing ASSERT_EQ must not allocate either.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(writer.Write("{\"LevelIndex\":1}\n"), std::nullopt);
    // Read before Names builds its strings, which would otherwise be able to add to the count.
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"GameSaveData.sv"});
}

}  // namespace

/*
 * Checks how a damaged save is moved aside under a name made from the UTC time, and how older ones
 * are cleared away. Each test writes a save, passes it to KeepDamagedSave with a chosen moment and
 * a limit, then compares the folder's content and the log. Passing the moment in makes the names
 * predictable, with no need to wait for a clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/CaptureLog.h"
#include "engine/platform/AtomicFile.h"
#include "save/DamagedSaves.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// 2024-01-31 23:59:59 UTC, and a moment later in the same second.
const Clock::time_point Moment = Clock::from_time_t(1706745599);
// The names carry whole seconds, so 400 ms later gives the same stamp, and the second file can
// only be kept under a name with a suffix.
const Clock::time_point SameSecond = Moment + std::chrono::milliseconds(400);

class DamagedSavesTest : public ::testing::Test {
protected:
    DamagedSavesTest() : Folder(Testing::FreshTestFolder("damaged")) {}

    fs::path Save() const { return Folder / "GameSaveData.sv"; }
    void WriteSave(const std::string& text) const { std::ofstream(Save(), std::ios::binary) << text; }

    // The kept files' names, sorted, with what each holds.
    std::vector<std::pair<std::string, std::string>> Kept() const {
        // Directory iteration has no set order, hence the sort. It compares names as text, so -10
        // would come before -9 here; that is the order of this list, not of age.
        std::vector<std::pair<std::string, std::string>> kept;
        for (const auto& entry : fs::directory_iterator(Folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("GameSaveData.sv.damaged-", 0) == 0)
                kept.emplace_back(name, *Engine::ReadWholeFile(entry.path()));
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    fs::path Folder;
    Engine::CaptureLog Log;
};

TEST_F(DamagedSavesTest, TwoDamagedSavesMetInOneSecondAreBothKept) {
    WriteSave("FIRST{");
    const Tidewren::KeptDamagedSave first = Tidewren::KeepDamagedSave(Save(), Moment, 10, Log);
    // The first call moved the file away, so a new one has to be written before the second call.
    WriteSave("SECOND{");
    const Tidewren::KeptDamagedSave second = Tidewren::KeepDamagedSave(Save(), SameSecond, 10, Log);

    EXPECT_EQ(first.Failure, "");
    EXPECT_EQ(second.Failure, "");
    EXPECT_EQ(first.Kept.filename(), "GameSaveData.sv.damaged-20240131T235959Z");
    EXPECT_EQ(second.Kept.filename(), "GameSaveData.sv.damaged-20240131T235959Z-2");
    EXPECT_FALSE(fs::exists(Save()));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"GameSaveData.sv.damaged-20240131T235959Z", "FIRST{"},
        {"GameSaveData.sv.damaged-20240131T235959Z-2", "SECOND{"}};
    EXPECT_EQ(Kept(), expected);
}

TEST_F(DamagedSavesTest, OnlyTheNewestAreKeptTheOldestGoFirstAndEachRemovalIsLogged) {
    // Three in the first second (-10 is newer than -9 and -2), then one a second.
    std::ofstream(Folder / "GameSaveData.sv.damaged-20240131T235959Z-10") << "third";
    std::ofstream(Folder / "GameSaveData.sv.damaged-20240131T235959Z-9") << "second";
    std::ofstream(Folder / "GameSaveData.sv.damaged-20240131T235959Z") << "first";
    std::ofstream(Folder / "GameSaveData.sv.damaged-by-hand") << "not ours to remove";
    std::ofstream(Folder / "Other.sv.damaged-20200101T000000Z") << "another save's";
    for (int i = 1; i <= 3; ++i) {
        WriteSave("later " + std::to_string(i));
        // Traced with the limit of 4: the first round brings the three files to four and removes
        // nothing. The second makes five and drops the one without a suffix, the third drops -9.
        // Comparing suffixes as text would have dropped -10 in its place. The hand-named file is
        // not counted towards the four.
        const auto kept = Tidewren::KeepDamagedSave(Save(), Moment + std::chrono::seconds(i), 4, Log);
        ASSERT_EQ(kept.Failure, "");
    }

    std::vector<std::string> names;
    for (const auto& [name, text] : Kept()) names.push_back(name);
    // 2024-02-01 00:00:00 is one second after Moment.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "GameSaveData.sv.damaged-20240131T235959Z-10", "GameSaveData.sv.damaged-20240201T000000Z",
                  "GameSaveData.sv.damaged-20240201T000001Z", "GameSaveData.sv.damaged-20240201T000002Z",
                  "GameSaveData.sv.damaged-by-hand"}))
        << "four of ours stay: the -10 of the first second and the three later ones";
    EXPECT_TRUE(fs::exists(Folder / "Other.sv.damaged-20200101T000000Z"));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "removed the oldest kept damaged save"), 2);
    // The space after the Z matters: it matches the name without a suffix only, so the removal of
    // -9 is not counted here.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "damaged-20240131T235959Z (the newest 4 are kept)"), 1);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "damaged-20240131T235959Z-9 (the newest 4 are kept)"), 1);
}

}  // namespace

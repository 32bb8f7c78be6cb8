/*
 * Drives the game's save object through its whole life: loading at the start, saving on an
 * interval, on a trigger, on a pause and at the quit. The fixture owns the events and properties
 * the object is wired to, and its listener fills each record that is collected for a save. A test
 * sets LevelIndex, causes a save and reads the level back from disk. LevelLoaded gates all saving,
 * so a test that expects a file has to set it after Start(). The log and a watcher show when each
 * outcome becomes known.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/EngineServices.h"
#include "engine/platform/AtomicFile.h"
#include "framework/ReactiveTrigger.h"
#include "save/GameSaveDataJson.h"
#include "save/GameSavePM.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"
#include "support/WorkerGate.h"

namespace {

namespace fs = std::filesystem;
using Tidewren::GameSaveData;

// What the game entity owns around the save, with one listener that writes
// the level index like the game's own state does.
class GameSavePMTest : public Testing::LoopFixture {
protected:
    GameSavePMTest() {
        Folder = Testing::FreshTestFolder("gamesave");
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
        // Copies LevelIndex at the moment a record is collected, so the level found on disk tells
        // when that happened. The subscription is kept in a member, declared after the event it
        // belongs to and so destroyed before it.
        Collecting = CollectSaveData.SubscribeWithSkip([this](const std::shared_ptr<GameSaveData>& record) {
            record->Version = "0.3.2";
            record->LevelIndex = LevelIndex;
        });
    }
    ~GameSavePMTest() override {
        // Runs before any member is destroyed, so the save object is disposed while its triggers,
        // properties and worker still exist. Save is null in a test that never called Start().
        if (Save) Save->Dispose();
    }

    Tidewren::Tools::EngineServices Services{.Log = &Log, .Scheduler = &Scheduler};

    // Builds the save object and lets one frame finish the load, which relies on the loop waiting
    // for the worker. Tests that switch that wait off do so only after this call. A test that
    // needs a file on disk has to write it before.
    void Start() {
        Save = std::make_unique<Tidewren::GameSavePM>(Tidewren::GameSavePM::Ctx{.SaveGameTrigger = &SaveTrigger,
                                                                          .CollectSaveData = &CollectSaveData,
                                                                          .GameSaveData = &Loaded,
                                                                          .LevelLoaded = &LevelLoaded,
                                                                          .Worker = &Work,
                                                                          .DataFolder = Folder,
                                                                          .AppVersion = "0.3.2",
                                                                          .Services = &Services});
        auto init = Save->InitializeAsync();
        Loop.RunFrames(1);
        ASSERT_TRUE(init.IsDone());
        init.Result();
    }

    fs::path File() const { return Folder / "GameSaveData.sv"; }
    void WriteFile(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
    // The file must exist, because the optional content is dereferenced unchecked. A damaged file
    // throws instead of returning a level.
    int LevelOnDisk() {
        GameSaveData record;
        Tidewren::FromSaveJson(nlohmann::ordered_json::parse(*Engine::ReadWholeFile(File())), record, Log);
        return record.LevelIndex;
    }
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Folder)) {
            if (entry.path().filename().string().rfind("GameSaveData.sv.damaged-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    fs::path Folder;
    Engine::Worker Work{Scheduler};
    Tidewren::Tools::ReactiveTrigger SaveTrigger;
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<GameSaveData>> CollectSaveData;
    Engine::ReactiveProperty<std::shared_ptr<const GameSaveData>> Loaded;
    Engine::ReactiveProperty<bool> LevelLoaded{false};
    Engine::Subscription Collecting;
    std::unique_ptr<Tidewren::GameSavePM> Save;
    int LevelIndex = 0;
};

TEST_F(GameSavePMTest, NoFileLoadsNullAndCreatesNothing) {
    Start();
    EXPECT_EQ(Loaded.Value(), nullptr);
    EXPECT_TRUE(fs::is_empty(Folder));
    EXPECT_EQ(Save->SaveDataPath(), File());
}

TEST_F(GameSavePMTest, NothingIsSavedBeforeTheFirstLevelHasLoaded) {
    WriteFile(R"({"Version":"0.3.2","LevelIndex":4})");
    Start();
    ASSERT_NE(Loaded.Value(), nullptr);
    EXPECT_EQ(Loaded.Value()->LevelIndex, 4);
    // Tries each way to save while no level is loaded: 12 seconds span two intervals of 5, then
    // come the trigger and a loss of focus. The listener's LevelIndex is still 0, so a save that
    // slipped through would replace the stored 4.
    Loop.Advance(12.0);
    SaveTrigger.Invoke();
    Loop.SetFocused(false);
    Loop.RunFrames(2);
    EXPECT_EQ(LevelOnDisk(), 4) << "the stored record is untouched";
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data has been saved"), 0);

    LevelLoaded.SetValue(true);
    LevelIndex = 5;
    Loop.Advance(5.0);
    EXPECT_EQ(LevelOnDisk(), 5);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Game data has been saved"), 1);
}

// The periodic save would fill the log every few seconds: it says it saved
// at debug level. The others, and every failure, say so at info.
TEST_F(GameSavePMTest, ThePeriodicSaveLogsAtDebugTheTriggeredOneAtInfo) {
    Start();
    LevelLoaded.SetValue(true);
    // With an interval of 5 seconds, saves fall due at about 5 and 10, so 10.1 seconds give two.
    Loop.Advance(10.1);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Game data has been saved"), 2);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data has been saved"), 0);
    SaveTrigger.Invoke();
    Loop.RunFrames(1);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data has been saved"), 1);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Game data has been saved"), 2);

    // With an ordinary file in place of the folder, the next periodic save cannot create its file.
    // The failure is expected at info level, although a periodic success is logged at debug.
    fs::remove_all(Folder);
    std::ofstream(Folder) << "a file where the folder should be";
    Loop.Advance(5.0);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data failed to save"), 1) << "a failed periodic save is heard";
    fs::remove(Folder);
}

TEST_F(GameSavePMTest, SavesOnTheIntervalTheTriggerAPauseAndTheQuit) {
    Start();
    LevelLoaded.SetValue(true);
    LevelIndex = 1;
    Loop.Advance(4.9);
    EXPECT_FALSE(fs::exists(File())) << "the first periodic save comes one interval after the start";
    // 4.9 and 0.2 make 5.1 seconds, just past the first interval.
    Loop.Advance(0.2);
    EXPECT_EQ(LevelOnDisk(), 1);

    LevelIndex = 2;
    SaveTrigger.Invoke();
    Loop.RunFrames(1);
    EXPECT_EQ(LevelOnDisk(), 2);

    LevelIndex = 3;
    Loop.SetFocused(false);  // no frame runs: the write is done when the call returns
    EXPECT_EQ(LevelOnDisk(), 3);
    Loop.SetFocused(true);

    LevelIndex = 4;
    Loop.Quit();
    EXPECT_EQ(LevelOnDisk(), 4);
}

// A window's loop does not wait for the worker: the periodic save takes its
// record in the frame it is due, and the frames go on while the write is held
// up on the worker; its outcome is heard on the first frame after it is done.
TEST_F(GameSavePMTest, InAWindowThePeriodicSaveOverlapsTheFrames) {
    Start();
    // Switched off only after Start(), whose single frame needs the wait to finish the load.
    Loop.Hooks().WaitForBackgroundWork = nullptr;
    LevelLoaded.SetValue(true);
    LevelIndex = 1;
    Testing::WorkerGate slowDisk(Work);
    Loop.Advance(5.0);  // the periodic save is due in this frame
    // Changed after the due frame but before the write. Finding 1 on disk later shows that the
    // record was filled in that frame and not when the worker got to it.
    LevelIndex = 2;
    const std::int64_t due = Frame();
    Loop.RunFrames(60);
    EXPECT_EQ(Frame(), due + 60);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Game data has been saved"), 0);

    slowDisk.Release();
    Work.WaitIdle();
    EXPECT_EQ(LevelOnDisk(), 1) << "the record of the frame the save was due in";
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Game data has been saved"), 0) << "heard on the main thread only";
    Loop.RunFrames(1);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Game data has been saved"), 1);
}

TEST_F(GameSavePMTest, OldRecordIsMigrated) {
    WriteFile(R"({"Version":"0.2.8","LevelIndex":2,"UnlockedZonesIDs":[1,2,3]})");
    Start();
    ASSERT_NE(Loaded.Value(), nullptr);
    EXPECT_EQ(Loaded.Value()->Version, "0.3.2");
    // The migration from 0.2.8 empties the list of zones but leaves it present: the expected value
    // is an optional holding an empty list, not an unset one.
    EXPECT_EQ(Loaded.Value()->UnlockedZonesIDs, std::optional(std::vector<std::uint64_t>{}));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Save data was migrated from version 0.2.8 to version 0.3.2"), 1);
}

TEST_F(GameSavePMTest, DamagedFileIsKeptAndTheGameStartsFresh) {
    struct Case {
        const char* Name;
        const char* Text;
        const char* Logged;
    };
    // Three stages at which a load can fail: the text does not parse, a member has the wrong type,
    // or the record is sound but has no version from which to migrate. All three must end the same
    // way, with no record loaded, one error logged and the file kept.
    const Case cases[] = {
        {"not JSON", "{\"LevelIndex\":", "Game data could not be loaded"},
        {"wrong type", R"({"LevelIndex":"four"})", "LevelIndex is not an integer"},
        {"no migrator", R"({"LevelIndex":3})", "Migrator to version 0.3.2 has not been found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old save object has to go before its folder is wiped, and the log is cleared so that
        // the counts of 1 hold for each case alone.
        if (Save) Save->Dispose();
        Save.reset();
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        Log.Clear();
        WriteFile(c.Text);
        Start();
        EXPECT_EQ(Loaded.Value(), nullptr);
        EXPECT_EQ(Log.Count(Engine::LogLevel::Error, c.Logged), 1);
        const auto kept = DamagedFiles();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(*Engine::ReadWholeFile(kept[0]), c.Text);

        LevelLoaded.SetValue(true);
        LevelIndex = 7;
        SaveTrigger.Invoke();
        Loop.RunFrames(1);
        EXPECT_EQ(LevelOnDisk(), 7) << "new saves go to a new file";
        EXPECT_EQ(*Engine::ReadWholeFile(kept[0]), c.Text) << "the damaged file is never overwritten";
        // The property outlives the save object, so it is set back for the next case to begin with
        // no level loaded.
        LevelLoaded.SetValue(false);
    }
}

// Whitespace after the record keeps it JSON: only its size is wrong.
TEST_F(GameSavePMTest, ASaveAboveTheLargestSizeIsDamagedAndKeptAsideUnread) {
    const std::string record = R"({"Version":"0.3.2","LevelIndex":4})";
    const std::size_t largest = 16 * 1024 * 1024;  // the documented size
    // The record is 34 bytes long and the padding 16777216, so the file holds 16777250. Its
    // version matches the game's and its JSON is valid, so without the size check it would load
    // and the null below would fail.
    WriteFile(record + std::string(largest, ' '));
    Start();
    EXPECT_EQ(Loaded.Value(), nullptr);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "holds " + std::to_string(record.size() + largest) +
                                                     " bytes, more than the 16777216 it may"),
              1);
    const auto kept = DamagedFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::file_size(kept[0]), record.size() + largest);
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(GameSavePMTest, ASavePathThatIsAFolderIsReportedAsOne) {
    // Creates a folder at the very path of the save file. The load has to name that cause and not
    // report it as text that failed to parse.
    fs::create_directories(File());
    Start();
    EXPECT_EQ(Loaded.Value(), nullptr);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "Game data could not be loaded: " + File().string() +
                                                     " is a folder, not a file"),
              1);
    EXPECT_FALSE(Log.Contains("parse error"));
}

TEST_F(GameSavePMTest, FailedWriteIsLoggedAndTheGameRunsOn) {
    // The folder is spoiled before Start() this time, so the load meets it as well and still has
    // to complete without an error.
    fs::remove_all(Folder);
    std::ofstream(Folder) << "a file where the folder should be";
    Start();
    LevelLoaded.SetValue(true);
    SaveTrigger.Invoke();
    Loop.RunFrames(2);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data failed to save"), 1);
    fs::remove(Folder);
}

// A pause or the quit may be the last thing the process does: the save
// they ask for has logged its outcome, saved or failed with the reason,
// by the time the notification returns, with no further frame.
struct WaitedSaveCase {
    // The name becomes part of the test's name, which GoogleTest limits to letters, digits and
    // underscores.
    const char* Name;
    bool Quit;
    bool Writable;
    // False as in a window, whose loop never waits for the worker.
    bool LoopWaitsForWorker;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const WaitedSaveCase& c, std::ostream* out) { *out << c.Name; }

class WaitedSaveTest : public GameSavePMTest, public ::testing::WithParamInterface<WaitedSaveCase> {};

TEST_P(WaitedSaveTest, LogsItsOutcomeBeforeTheNotificationReturns) {
    const WaitedSaveCase& c = GetParam();
    if (!c.Writable) {
        fs::remove_all(Folder);
        std::ofstream(Folder) << "a file where the folder should be";
    }
    Start();
    // Without the loop's wait, the save object itself has to wait for the worker before the
    // notification returns. The checks below are the same either way.
    if (!c.LoopWaitsForWorker) Loop.Hooks().WaitForBackgroundWork = nullptr;
    LevelLoaded.SetValue(true);
    LevelIndex = 3;
    // Taken after the frame that Start() runs, so the comparison below covers only the
    // notification.
    const std::int64_t frame = Frame();
    if (c.Quit) {
        Loop.Quit();
    } else {
        Loop.SetFocused(false);
    }
    ASSERT_EQ(Frame(), frame) << "no frame ran";
    if (c.Writable) {
        EXPECT_EQ(LevelOnDisk(), 3);
        EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data has been saved"), 1);
        EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data failed to save"), 0);
    } else {
        // A failure leaves two lines: the cause at error level and the outcome at info.
        EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "failed: cannot create"), 1) << "the reason";
        EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data failed to save"), 1);
        EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data has been saved"), 0);
        fs::remove(Folder);
    }
    // True in the QuitFailed row alone. A failed save on a pause leaves it false, since the game
    // may still save later.
    EXPECT_EQ(Save->QuitSaveFailed(), c.Quit && !c.Writable) << "only the quit's own save counts";
}

// The fields are quit, writable folder and loop that waits. The first four rows cover pause and
// quit, each saved and failed, with a waiting loop; the last two repeat the successful ones as in
// a window.
INSTANTIATE_TEST_SUITE_P(PauseAndQuit, WaitedSaveTest,
                         ::testing::Values(WaitedSaveCase{"PauseSaved", false, true, true},
                                           WaitedSaveCase{"PauseFailed", false, false, true},
                                           WaitedSaveCase{"QuitSaved", true, true, true},
                                           WaitedSaveCase{"QuitFailed", true, false, true},
                                           WaitedSaveCase{"WindowPauseSaved", false, true, false},
                                           WaitedSaveCase{"WindowQuitSaved", true, true, false}),
                         [](const ::testing::TestParamInfo<WaitedSaveCase>& row) { return std::string(row.param.Name); });

TEST_F(GameSavePMTest, AQuitBeforeAnyLevelHasLoadedWritesNothingAndFailsNothing) {
    Start();
    // Not saving is no failure here: with no level loaded there is nothing to write, so the flag
    // has to stay false.
    Loop.Quit();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(Save->QuitSaveFailed());
}

// What a watcher heard, with what the file held as it heard it: a record
// is heard before its write is queued, its outcome once the game knows it.
class HeardSaves final : public Tidewren::ISaveWatcher {
public:
    explicit HeardSaves(std::function<int()> levelOnDisk) : _levelOnDisk(std::move(levelOnDisk)) {}
    // Reads the disk inside the call, so each entry pairs the event with the file as it was then.
    // "writing 2 over 1" means that record 2 was announced while level 1 was still stored.
    void Writing(const GameSaveData& record) override {
        Heard.push_back("writing " + std::to_string(record.LevelIndex) + " over " + std::to_string(_levelOnDisk()));
    }
    void Written(bool reachedDisk) override {
        Heard.push_back(std::string(reachedDisk ? "written " : "failed ") + std::to_string(_levelOnDisk()));
    }
    std::vector<std::string> Heard;

private:
    std::function<int()> _levelOnDisk;
};

TEST_F(GameSavePMTest, AWatcherHearsEachRecordBeforeItsWriteAndTheOutcomeAfter) {
    // -1 stands for no file. The check also gives false when an ordinary file has taken the
    // folder's place, so the callbacks can still run while saving is made to fail.
    HeardSaves heard([this] { return fs::exists(File()) ? LevelOnDisk() : -1; });
    Start();
    Save->Watch(&heard);
    LevelLoaded.SetValue(true);
    LevelIndex = 1;
    Loop.Advance(5.0);
    LevelIndex = 2;
    SaveTrigger.Invoke();
    Loop.RunFrames(1);
    EXPECT_EQ(heard.Heard,
              (std::vector<std::string>{"writing 1 over -1", "written 1", "writing 2 over 1", "written 2"}));

    heard.Heard.clear();
    fs::remove_all(Folder);
    std::ofstream(Folder) << "a file where the folder should be";
    SaveTrigger.Invoke();
    Loop.RunFrames(2);
    // LevelIndex is still 2, but the folder went with its file, so both entries show -1.
    EXPECT_EQ(heard.Heard, (std::vector<std::string>{"writing 2 over -1", "failed -1"}));
    fs::remove(Folder);
    fs::create_directories(Folder);

    heard.Heard.clear();
    Save->Watch(nullptr);
    // Nobody hears this save, but it still puts level 2 on disk in the restored folder, which is
    // why the quit below is heard as writing 3 over 2.
    SaveTrigger.Invoke();
    Loop.RunFrames(2);
    EXPECT_TRUE(heard.Heard.empty()) << "no longer watched";

    Save->Watch(&heard);
    LevelIndex = 3;
    Loop.Quit();
    // Both entries are there as soon as Quit() returns, with no further frame run.
    EXPECT_EQ(heard.Heard, (std::vector<std::string>{"writing 3 over 2", "written 3"})) << "the quit's own save";
}

}  // namespace

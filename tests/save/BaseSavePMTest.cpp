/*
 * Runs the save store's base class against a real folder, using a small record and a store made
 * for these tests. A test starts a save or a load as a task and then runs a frame of the loop, in
 * which the task completes; a save's write runs on the worker thread in between. The fixture lets
 * the loop wait for that thread, so one frame is enough, until the last test takes the wait away.
 * Outcomes are read from the task, the log and the bytes on disk.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "framework/EngineServices.h"
#include "engine/platform/AtomicFile.h"
#include "save/BaseSavePM.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"
#include "support/WorkerGate.h"

namespace SaveTesting {

// A record shaped like the game's: text, numbers, an ordered table, a list
// that may be absent, and unsigned 64-bit keys.
struct Record {
    std::string Version;
    int LevelIndex = 0;
    std::vector<std::pair<std::string, int>> Amounts;
    std::optional<std::vector<std::uint64_t>> Unlocked;
    std::map<std::uint64_t, int> Farms;
    bool operator==(const Record&) const = default;
};

// Lives in Record's namespace, where argument-dependent lookup finds it for an unqualified call
// with a Record. Members keep the order in which they are assigned here, so that order is part of
// the file's text.
nlohmann::ordered_json ToSaveJson(const Record& r) {
    nlohmann::ordered_json json;
    json["Version"] = r.Version;
    json["LevelIndex"] = r.LevelIndex;
    // Set to an empty object first: with no amounts the loop would never create the member, and
    // FromSaveJson reads it with at(), which throws when it is missing. Farms needs the same.
    json["Amounts"] = nlohmann::ordered_json::object();
    for (const auto& [name, amount] : r.Amounts) json["Amounts"][name] = amount;
    json["Unlocked"] = r.Unlocked ? nlohmann::ordered_json(*r.Unlocked) : nlohmann::ordered_json(nullptr);
    json["Farms"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : r.Farms) json["Farms"][std::to_string(key)] = value;
    return json;
}

// Adds to Amounts and Farms without clearing them, so it needs a freshly made record. Version and
// LevelIndex fall back to defaults when missing; the other three members must be present.
void FromSaveJson(const nlohmann::ordered_json& json, Record& r, Engine::ILog&) {
    r.Version = json.value("Version", "");
    r.LevelIndex = json.value("LevelIndex", 0);
    for (const auto& [name, amount] : json.at("Amounts").items()) r.Amounts.emplace_back(name, amount.get<int>());
    if (!json.at("Unlocked").is_null()) r.Unlocked = json.at("Unlocked").get<std::vector<std::uint64_t>>();
    for (const auto& [key, value] : json.at("Farms").items()) r.Farms[std::stoull(key)] = value.get<int>();
}

class Store final : public Tidewren::BaseSavePM<Record> {
public:
    using BaseSavePM::BaseSavePM;
    std::string SaveKey() const override { return "TestData"; }
};

}  // namespace SaveTesting

namespace {

namespace fs = std::filesystem;
using SaveTesting::Record;
using SaveTesting::Store;

class BaseSavePMTest : public Testing::LoopFixture {
protected:
    BaseSavePMTest() {
        Folder = Testing::FreshTestFolder("save");
        // Makes a frame wait until the worker is idle, so a write queued before RunFrames(1) is
        // done within that frame. Without it the tests would race against the worker thread.
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
    }

    Tidewren::Tools::EngineServices Services{.Log = &Log};

    std::unique_ptr<Store> MakeStore(const fs::path& folder) {
        return std::make_unique<Store>(Store::Ctx{.Worker = &Work, .DataFolder = folder, .Services = &Services});
    }

    // Gives a task that is already under way a single frame. If the task failed, Result() throws
    // its error into the test.
    template <class T>
    T Await(Engine::Task<T> task) {
        Loop.RunFrames(1);
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }

    // Holds values that are easily lost on the way: amounts out of alphabetical order, an amount
    // of 0, an id of 2^64-1 and a farm key of 2^63+1. Neither a signed 64-bit number nor a double
    // holds those last two exactly.
    static Record Full() {
        Record r;
        r.Version = "0.3.2";
        r.LevelIndex = 4;
        r.Amounts = {{"Coin", 120}, {"Block", 7}, {"Apple", 0}};
        r.Unlocked = std::vector<std::uint64_t>{485504266, 18446744073709551615ull};
        r.Farms = {{9223372036854775809ull, 3}, {12, 1}};
        return r;
    }

    fs::path Folder;
    Engine::Worker Work{Scheduler};
};

TEST_F(BaseSavePMTest, RecordRoundTripsFieldByField) {
    auto store = MakeStore(Folder);
    EXPECT_EQ(store->SaveDataPath(), Folder / "TestData.sv");
    EXPECT_TRUE(Await(store->SaveDataAsync(std::make_shared<Record>(Full()))));
    const auto loaded = Await(store->LoadDataAsync());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, Full());
    EXPECT_EQ(loaded->Farms.begin()->first, 12u);
    EXPECT_EQ(loaded->Farms.rbegin()->first, 9223372036854775809ull) << "keys above 2^63 round-trip exactly";
}

TEST_F(BaseSavePMTest, FileIsCompactJsonWithOneLineEnd) {
    auto store = MakeStore(Folder);
    Record r;
    r.Version = "0.3.2";
    EXPECT_TRUE(Await(store->SaveDataAsync(std::make_shared<Record>(r))));
    EXPECT_EQ(*Engine::ReadWholeFile(store->SaveDataPath()),
              "{\"Version\":\"0.3.2\",\"LevelIndex\":0,\"Amounts\":{},\"Unlocked\":null,\"Farms\":{}}\n");
}

TEST_F(BaseSavePMTest, NoFileLoadsNullAndCreatesNothing) {
    auto store = MakeStore(Folder);
    EXPECT_EQ(Await(store->LoadDataAsync()), nullptr);
    EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(BaseSavePMTest, LoadRemovesTheTemporariesOfRunsKilledWhileSaving) {
    auto store = MakeStore(Folder);
    // A child that exits at once and has been waited for leaves a process id that no longer
    // belongs to a running process. The temporary's name carries that id, which marks its writer
    // as gone.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const fs::path left = Folder / ("TestData.sv.tmp-" + std::to_string(ended) + "-0");
    std::ofstream(left) << R"({"Version":"0.3.2")";
    EXPECT_TRUE(Await(store->SaveDataAsync(std::make_shared<Record>(Full()))));

    EXPECT_EQ(*Await(store->LoadDataAsync()), Full());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "removed " + left.string() + ", left by a run"), 1);
}

TEST_F(BaseSavePMTest, ShorterSaveOverALongerFileLeavesNoTrailingBytes) {
    auto store = MakeStore(Folder);
    // Puts over 5000 bytes where the save will go. The default record takes 70 bytes, so a file
    // overwritten in place but not cut would fail both the parse and the size check.
    std::ofstream(store->SaveDataPath()) << std::string(5000, ' ') << "trailing garbage";
    Record small;
    EXPECT_TRUE(Await(store->SaveDataAsync(std::make_shared<Record>(small))));
    EXPECT_EQ(*Await(store->LoadDataAsync()), small);
    EXPECT_LT(fs::file_size(store->SaveDataPath()), 100u);
}

TEST_F(BaseSavePMTest, SavesStartedTogetherRunInOrderAndTheLastOneStays) {
    auto store = MakeStore(Folder);
    std::vector<Engine::Task<bool>> saves;
    for (int i = 0; i < 20; ++i) {
        Record r = Full();
        r.LevelIndex = i;
        saves.push_back(store->SaveDataAsync(std::make_shared<Record>(r)));
    }
    // All twenty saves are started before this single frame. Each has its own record, numbered 0
    // to 19, so reading 19 back shows that the last one started was also written last.
    Loop.RunFrames(1);
    for (auto& save : saves) EXPECT_TRUE(save.Result());
    EXPECT_EQ(Await(store->LoadDataAsync())->LevelIndex, 19);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder)) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file left behind";
}

TEST_F(BaseSavePMTest, UnwritableFolderGivesFalseAndALogLine) {
    // An ordinary file stands where the data folder should be, so nothing can be created beneath
    // it, whatever rights the process has.
    std::ofstream(Folder / "not-a-folder") << "x";
    auto store = MakeStore(Folder / "not-a-folder");
    EXPECT_FALSE(Await(store->SaveDataAsync(std::make_shared<Record>(Full()))));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "failed: cannot create"), 1);
    Loop.RunFrames(3);  // the game runs on
    EXPECT_EQ(Frame(), 4);
}

TEST_F(BaseSavePMTest, FullDiskGivesFalseAndKeepsTheOldFile) {
    auto store = MakeStore(Folder);
    EXPECT_TRUE(Await(store->SaveDataAsync(std::make_shared<Record>(Record{}))));
    const std::string before = *Engine::ReadWholeFile(store->SaveDataPath());

    // Files may grow to 40 bytes only: the write of a full record fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    // Only the soft limit is lowered, because a process without privileges can raise it again up
    // to the hard one.
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit tiny = original;
    tiny.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &tiny);
    // Checked only after the limit is restored, because the limit holds for the whole process,
    // including files the test framework may write.
    const bool saved = Await(store->SaveDataAsync(std::make_shared<Record>(Full())));
    setrlimit(RLIMIT_FSIZE, &original);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "cannot write"), 1);
    EXPECT_EQ(*Engine::ReadWholeFile(store->SaveDataPath()), before) << "the old record survives whole";
}

TEST_F(BaseSavePMTest, ByteOrderMarkSelectsTheEncoding) {
    auto store = MakeStore(Folder);
    const std::string json = "{\"Version\":\"0.2.8\",\"LevelIndex\":2,\"Amounts\":{\"Coin\":5},\"Unlocked\":null,\"Farms\":{}}\n";
    std::string utf16le = "\xFF\xFE";
    // The text is plain ASCII, so each UTF-16 little-endian unit is the character followed by a
    // zero byte: { becomes 7B 00.
    for (char c : json) {
        utf16le += c;
        utf16le += '\0';
    }
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF") + json, utf16le, json}) {
        std::ofstream(store->SaveDataPath(), std::ios::binary) << bytes;
        const auto loaded = Await(store->LoadDataAsync());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Version, "0.2.8");
        EXPECT_EQ(loaded->Amounts, (std::vector<std::pair<std::string, int>>{{"Coin", 5}}));
    }
}

TEST_F(BaseSavePMTest, DamagedFileCompletesTheLoadWithItsError) {
    auto store = MakeStore(Folder);
    for (const std::string bytes : {"{\"Version\":", "not json", "\xFE\xFF\xD8\x00"}) {
        std::ofstream(store->SaveDataPath(), std::ios::binary) << bytes;
        auto task = store->LoadDataAsync();
        Loop.RunFrames(1);
        ASSERT_TRUE(task.IsDone());
        EXPECT_ANY_THROW(task.Result()) << bytes;
    }
}

TEST_F(BaseSavePMTest, DisposedStoreStillFinishesItsWrite) {
    auto store = MakeStore(Folder);
    auto task = store->SaveDataAsync(std::make_shared<Record>(Full()));
    // Comes after the save was started and before a frame runs, so the result has no owner left to
    // return to. The false below therefore does not mean that the write failed.
    store->Dispose();
    Loop.RunFrames(1);
    EXPECT_EQ(task.Result(), false) << "the continuation of a disposed owner stops";
    Work.WaitIdle();
    Record written;
    SaveTesting::FromSaveJson(nlohmann::ordered_json::parse(*Engine::ReadWholeFile(Folder / "TestData.sv")), written, Log);
    EXPECT_EQ(written, Full()) << "but the job wrote the whole record";
}

// A window's loop does not wait for the worker: its frames go on while a
// write is still on the worker, and the write's result comes back on the
// first frame after it is done, on the main thread.
TEST_F(BaseSavePMTest, WithoutTheLoopWaitingFramesRunOnWhileTheWriteIsOnTheWorker) {
    Loop.Hooks().WaitForBackgroundWork = nullptr;
    auto store = MakeStore(Folder);
    // The gate takes the worker before the save is started, so the write has to wait behind it
    // until Release().
    Testing::WorkerGate slowDisk(Work);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    std::int64_t resumedAt = 0;
    // The coroutine reaches its captures through the lambda object, which must therefore outlive
    // the task. A named local does; a temporary would be destroyed while the coroutine was still
    // suspended.
    auto save = [&]() -> Engine::Task<bool> {
        const bool saved = co_await store->SaveDataAsync(std::make_shared<Record>(Full()));
        resumedOn = std::this_thread::get_id();
        resumedAt = Frame();
        co_return saved;
    };
    Engine::Task<bool> task = save();

    Loop.RunFrames(30);
    EXPECT_EQ(Frame(), 30) << "no frame waited for the write";
    EXPECT_FALSE(task.IsDone());
    EXPECT_FALSE(fs::exists(store->SaveDataPath()));

    slowDisk.Release();
    Work.WaitIdle();  // the test waits for the disk; the loop never does
    EXPECT_TRUE(fs::exists(store->SaveDataPath()));
    EXPECT_FALSE(task.IsDone()) << "the result waits for a frame of the main thread";
    Loop.RunFrames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result());
    // Thirty frames passed while the write was held, and the first one after it was done is number
    // 31.
    EXPECT_EQ(resumedAt, 31);
    EXPECT_EQ(resumedOn, mainThread);
    Record written;
    SaveTesting::FromSaveJson(nlohmann::ordered_json::parse(*Engine::ReadWholeFile(store->SaveDataPath())), written, Log);
    EXPECT_EQ(written, Full());
}

}  // namespace

/*
 * Checks that content which passed a full check is not checked again until something about it
 * changes. Each Read stands for one start of the game: it opens the scratch content, consults the
 * record in the data folder and, after a full check that passes, leaves a new record there. The
 * tests change the content, the version or the record between two reads and look at Remembered,
 * the log and the record file to tell which way a read went. The last test goes through the same
 * steps with whole game sessions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/assets/ContentFiles.h"
#include "app/CheckedContent.h"
#include "app/GameSession.h"
#include "app/ContentCheckRecord.h"
#include "app/ContentFolderHash.h"
#include "content/ContentFolderSupport.h"
#include "engine/core/CaptureLog.h"
#include "engine/platform/AtomicFile.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Must match the logged message, since the tests count log entries by it to prove that the check
// was skipped.
constexpr const char* NotCheckedAgain = "content unchanged since its last check: not checked again";

// A copy of the shipped content and an empty data folder.
class RememberedContentTest : public ::testing::Test {
public:
    // Each test works on its own copy, so it can break files without touching the shipped content.
    RememberedContentTest() { Scratch.CopyShipped(); }

    // Calls within a test share the content, the data folder and the log, so a later call sees the
    // record an earlier one left. Throws ContentRefused when the content is faulty.
    Heapfield::CheckedContent Read(const std::string& version = "0.3.2") {
        return Heapfield::ReadRememberedContent(*Engine::OpenContentFolder(Scratch.Root()), Components.Registry, Data,
                                                version, Log);
    }
    fs::path RecordFile() const { return Data / Heapfield::ContentCheckFileName; }
    // Empty both when there is no record file and when its text cannot be parsed.
    std::optional<Heapfield::ContentCheckRecord> Record() const {
        const auto text = Engine::ReadWholeFile(RecordFile());
        return text ? Heapfield::ParseContentCheckRecord(*text) : std::nullopt;
    }
    // The ordered JSON type keeps the keys in the order of the file, so the rewritten level
    // differs in content only by what `change` does.
    void ChangeLevelOne(const std::function<void(nlohmann::ordered_json&)>& change) {
        auto level =
            nlohmann::ordered_json::parse(Testing::ScratchContentText(Scratch, "levels/level1.json"));
        change(level);
        Scratch.WriteJson("levels/level1.json", level);
    }

    // Comes before Components, which is built on it: members are constructed in the order they are
    // declared and destroyed in reverse.
    Engine::CaptureLog Log;
    Testing::SessionComponents Components{Log};
    // The folder carries the name of the running test, which keeps the copies of different tests
    // apart.
    Testing::ScratchContent Scratch{
        "remembered-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    fs::path Data = Testing::FreshTestFolder("remembered-content-data");
};

// Moves the coin receiver of the third zone to the zone's own origin, a fault that a full check
// refuses.
void ReceiverInsideTheFence(nlohmann::ordered_json& level) {
    level["zones"][2]["CoinReceiverLocalPosition"] = {0.0, 0.0, 0.0};
}

TEST_F(RememberedContentTest, AnUnchangedFolderIsReadWithoutBeingCheckedAgain) {
    const Heapfield::CheckedContent first = Read();
    EXPECT_FALSE(first.Remembered);
    const auto record = Record();
    ASSERT_TRUE(record.has_value()) << "a clean check is remembered";
    EXPECT_EQ(record->Version, "0.3.2");
    // The hash is returned as an optional, so this comparison also fails if the folder could not
    // be hashed at all.
    EXPECT_EQ(record->ContentHash, Heapfield::HashContentFiles(*Engine::OpenContentFolder(Scratch.Root())));

    const Heapfield::CheckedContent second = Read();
    EXPECT_TRUE(second.Remembered);
    // One entry after two reads: the first read, which checked in full, did not log it.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, NotCheckedAgain), 1);
    // Skipping the check must not change the result, so warnings and levels are compared with
    // those of the full check.
    EXPECT_EQ(second.Warnings, first.Warnings);
    ASSERT_EQ(second.Content.LevelDataChain.size(), first.Content.LevelDataChain.size());
    for (std::size_t l = 0; l < first.Content.LevelDataChain.size(); ++l) {
        EXPECT_EQ(second.Content.LevelDataChain[l].Reference, first.Content.LevelDataChain[l].Reference);
        EXPECT_EQ(second.Content.LevelDataChain[l].zones.size(),
                  first.Content.LevelDataChain[l].zones.size());
    }
}

TEST_F(RememberedContentTest, WarningsAreRememberedWithTheCheck) {
    // A respawn time of 0.1 earns a warning but no refusal, so the check still passes and its
    // record has to carry the warning.
    ChangeLevelOne(
        [](nlohmann::ordered_json& level) { level["zones"][0]["HeapDatas"][0]["RespawnTime"] = 0.1; });
    const Heapfield::CheckedContent first = Read();
    ASSERT_EQ(first.Warnings.size(), 1u);
    const Heapfield::CheckedContent second = Read();
    EXPECT_TRUE(second.Remembered);
    EXPECT_EQ(second.Warnings, first.Warnings);
}

// After a clean check, each change makes the next start check in full and
// remember the new result, which the start after that uses.
TEST_F(RememberedContentTest, AChangeOrADamagedRecordIsCheckedInFullAndRememberedAnew) {
    // Change spoils one thing between two starts, and NextVersion is the game version of the start
    // that follows.
    struct Case {
        const char* What;
        std::function<void(RememberedContentTest&)> Change;
        std::string NextVersion = "0.3.2";
    };
    const Case cases[] = {
        {"a byte of a level",
         [](RememberedContentTest& t) {
             t.Scratch.Write("levels/level1.json",
                             Testing::ScratchContentText(t.Scratch, "levels/level1.json") + " ");
         }},
        {"a byte of a template",
         [](RememberedContentTest& t) {
             t.Scratch.Write("templates/trader.json",
                             Testing::ScratchContentText(t.Scratch, "templates/trader.json") + "\n");
         }},
        {"a file added", [](RememberedContentTest& t) { t.Scratch.Write("notes.txt", "for later"); }},
        {"another version", [](RememberedContentTest&) {}, "0.3.3"},
        {"a record that is not JSON",
         [](RememberedContentTest& t) {
             // WriteFileAtomically returns something that tests true on failure, so ASSERT_FALSE
             // means the file was written.
             ASSERT_FALSE(Engine::WriteFileAtomically(t.RecordFile(), "{\"version\": "));
         }},
        {"an empty record",
         [](RememberedContentTest& t) { ASSERT_FALSE(Engine::WriteFileAtomically(t.RecordFile(), "")); }},
        {"a record of other components",
         [](RememberedContentTest& t) {
             Heapfield::ContentCheckRecord other = *t.Record();
             // Flipping the lowest bit always gives a different digest, while version and content
             // hash still match; the digest alone must make the record useless.
             other.ComponentsDigest ^= 1;
             ASSERT_FALSE(
                 Engine::WriteFileAtomically(t.RecordFile(), *Heapfield::ContentCheckRecordText(other)));
         }},
        {"a record removed", [](RememberedContentTest& t) { fs::remove(t.RecordFile()); }},
    };
    // Follows the version of the last read, because a record only counts for the version that
    // wrote it.
    std::string version = "0.3.2";
    Read();
    for (const Case& c : cases) {
        // The record must be in use right before the change; otherwise a full check afterwards
        // would prove nothing about that change.
        ASSERT_TRUE(Read(version).Remembered) << "before " << c.What;
        c.Change(*this);
        version = c.NextVersion;
        EXPECT_FALSE(Read(version).Remembered) << c.What;
        const auto record = Record();
        ASSERT_TRUE(record.has_value()) << c.What << ": the record is replaced";
        EXPECT_EQ(record->Version, version) << c.What;
        EXPECT_EQ(record->ContentHash, Heapfield::HashContentFiles(*Engine::OpenContentFolder(Scratch.Root())))
            << c.What;
        EXPECT_TRUE(Read(version).Remembered) << "after " << c.What;
    }
}

TEST_F(RememberedContentTest, FaultyContentIsNeverRemembered) {
    ChangeLevelOne(ReceiverInsideTheFence);
    EXPECT_THROW(Read(), Heapfield::ContentRefused);
    EXPECT_FALSE(fs::exists(RecordFile())) << "no record of a refused check";
    // The first refusal must not turn into a pass on the next start.
    EXPECT_THROW(Read(), Heapfield::ContentRefused) << "refused again, in full";
}

TEST_F(RememberedContentTest, FaultsBroughtInAfterACleanCheckAreFound) {
    Read();
    // Kept as text so that the comparison below covers the whole record, byte for byte.
    const std::string clean = *Engine::ReadWholeFile(RecordFile());
    ChangeLevelOne(ReceiverInsideTheFence);
    EXPECT_THROW(Read(), Heapfield::ContentRefused);
    EXPECT_EQ(Engine::ReadWholeFile(RecordFile()), clean)
        << "the old record stays, vouching only for the old files";
}

// A record that vouches for these very files even though their records
// break the rules (copied from another machine, or left by a build whose
// rules were looser): the rules on the records still run, and refuse them.
TEST_F(RememberedContentTest, ARecordThatVouchesForBrokenRecordsIsOverruled) {
    Read();
    ChangeLevelOne([](nlohmann::ordered_json& level) { level["zones"][1]["CoinsToUnlock"] = 0; });
    // Starts from a genuine record and replaces only the content hash, so version, components and
    // hash all agree with the changed files. Only the rules on the records are left to refuse
    // them.
    Heapfield::ContentCheckRecord forged = *Record();
    forged.ContentHash = *Heapfield::HashContentFiles(*Engine::OpenContentFolder(Scratch.Root()));
    ASSERT_FALSE(Engine::WriteFileAtomically(RecordFile(), *Heapfield::ContentCheckRecordText(forged)));
    try {
        Read();
        // Reached only if Read did not throw.
        ADD_FAILURE() << "the broken records were let through";
    } catch (const Heapfield::ContentRefused& refused) {
        // The whole list is compared, so the broken rule must be reported once and with nothing
        // else beside it.
        EXPECT_EQ(refused.Lines(),
                  std::vector<std::string>{"levels/level1.json: zones[1].CoinsToUnlock: a locked zone "
                                           "must cost more than 0 coins, not 0"});
    }
}

TEST_F(RememberedContentTest, WithoutAPlaceToRememberEveryStartChecksInFull) {
    // Does what Read does, but with a data folder of the caller's choice; `{}` becomes an empty
    // path, meaning there is none.
    const auto readWithout = [this](const fs::path& data) {
        return Heapfield::ReadRememberedContent(*Engine::OpenContentFolder(Scratch.Root()), Components.Registry, data,
                                                "0.3.2", Log);
    };
    EXPECT_FALSE(readWithout({}).Remembered) << "no data folder";
    // A second read shows that the first did not keep its result in some other place.
    EXPECT_FALSE(readWithout({}).Remembered) << "no data folder, again";

    // A directory under the record's name can neither be read as a record nor be replaced by a
    // file, yet the content must still load.
    fs::create_directories(RecordFile());
    EXPECT_FALSE(Read().Remembered) << "a folder where the record belongs";
    EXPECT_FALSE(Read().Remembered) << "and again";
    EXPECT_GE(Log.Count(Engine::LogLevel::Info, "the content check could not be remembered"), 1);
}

TEST_F(RememberedContentTest, AFolderWithAPipeInItIsCheckedInFullEveryTime) {
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. The read
    // has to finish all the same, without a record, because a pipe has no fixed content to hash.
    ASSERT_EQ(::mkfifo((Scratch.Root() / "images/pipe").c_str(), 0600), 0);
    EXPECT_FALSE(Read().Remembered);
    EXPECT_FALSE(fs::exists(RecordFile())) << "nothing to vouch for";
    EXPECT_FALSE(Read().Remembered);
}

// The game's own start: the first session checks in full and leaves the
// record in its data folder, the next starts from it with the same content;
// a session that only checks content (--check-content) checks in full.
TEST_F(RememberedContentTest, AGameSessionRemembersItsCheckInItsDataFolder) {
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.DataDir = Data;
    options.ContentDir = Scratch.Root();
    // The session is local to the lambda, so it is gone before the next start and only the data
    // folder links the two. Each start gets its own log, so the counts below belong to one start.
    const auto start = [&](Engine::CaptureLog& log) {
        Heapfield::GameSession session(options, Engine::AppInfo{"0.3.2"}, log);
        session.StartGame(options.ContentDir, "0.3.2");
        session.Loop().RunFrames(2);
        // Shows that the game really came up from this content, whether it was checked or
        // remembered.
        EXPECT_NE(session.Game(), nullptr);
        session.Loop().Quit();
    };
    Engine::CaptureLog first, second;
    start(first);
    EXPECT_EQ(first.Count(Engine::LogLevel::Debug, "content checked in full"), 1);
    EXPECT_TRUE(fs::exists(RecordFile()));
    start(second);
    EXPECT_EQ(second.Count(Engine::LogLevel::Debug, NotCheckedAgain), 1);
    EXPECT_EQ(second.Count(Engine::LogLevel::Debug, "content checked in full"), 0);

    Heapfield::LaunchOptions checkOnly = options;
    // This setting makes the session a pure content check, the one case where a matching record
    // must be ignored.
    checkOnly.CheckContent = Scratch.Root();
    ChangeLevelOne(ReceiverInsideTheFence);
    // The record is made to match the faulty level, so a checker that relied on it would miss the
    // fault.
    Heapfield::ContentCheckRecord forged = *Record();
    forged.ContentHash = *Heapfield::HashContentFiles(*Engine::OpenContentFolder(Scratch.Root()));
    ASSERT_FALSE(Engine::WriteFileAtomically(RecordFile(), *Heapfield::ContentCheckRecordText(forged)));
    Heapfield::GameSession checker(checkOnly, Engine::AppInfo{"0.3.2"}, Log);
    EXPECT_THROW(checker.ReadContent(Scratch.Root()), Heapfield::ContentRefused)
        << "a record that vouches for the faulty files is not even read";
}

}  // namespace

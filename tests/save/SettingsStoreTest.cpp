/*
 * Checks how SettingsStore reads its file at the start, holds the settings in memory and writes
 * changes through a worker. A test usually starts a store, changes it, runs frames so that the
 * write is done, and then starts a second store on the same folder to see what was saved. The
 * stores of one test share the folder, the worker and the log. Damaged files, a missing data
 * folder, and listeners that hear or make changes are covered as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Worker.h"
#include "engine/platform/AtomicFile.h"
#include "framework/EngineServices.h"
#include "save/SettingsStore.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"
#include "support/WorkerGate.h"

namespace {

namespace fs = std::filesystem;
using Tidewren::GuidanceStep;
using Tidewren::Settings;
using Tidewren::SettingsStore;

// A store over a data folder of the test's own, as the game makes it; a
// second store on the same folder is the next start of the game.
class SettingsStoreTest : public Testing::LoopFixture {
protected:
    SettingsStoreTest() : Folder(Testing::FreshTestFolder("settings")) {
        // Gives the loop a way to wait until the worker is idle, so that a queued write is
        // finished once a test has run its frames and the file can be compared.
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
    }
    // This body runs before the members are destroyed, so the stores are disposed while the worker
    // and the services they point to still exist.
    ~SettingsStoreTest() override {
        for (auto& store : Stores) store->Dispose();
    }

    // Earlier stores live on until the test ends. They are held by pointer, so a reference
    // returned here stays valid when a later start makes the vector grow.
    SettingsStore& Start(const fs::path& folder) {
        Stores.push_back(std::make_unique<SettingsStore>(
            SettingsStore::Ctx{.Worker = &Work, .DataFolder = folder, .Services = &Services}));
        return *Stores.back();
    }
    SettingsStore& Start() { return Start(Folder); }
    fs::path File() const { return Folder / "settings.json"; }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a store is started.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(Folder)) {
            // A prefix test: the rest of the name after the dash is left open.
            if (entry.path().filename().string().rfind("settings.json.damaged-", 0) == 0) kept.push_back(entry.path());
        }
        return kept;
    }
    static Settings WithZonesPaid(std::int32_t count) {
        Settings settings;
        settings.Guidance.DoneOf(GuidanceStep::PayZone) = count;
        return settings;
    }

    fs::path Folder;
    // Declared before Stores and therefore destroyed after it, since the stores hold pointers to
    // the worker and to Services.
    Engine::Worker Work{Scheduler};
    Tidewren::Tools::EngineServices Services{.Log = &Log, .Scheduler = &Scheduler};
    std::vector<std::unique_ptr<SettingsStore>> Stores;
};

TEST_F(SettingsStoreTest, NoFileGivesTheDefaultsAndWritesNothingUntilAChange) {
    SettingsStore& store = Start();
    EXPECT_EQ(store.Current(), Settings{});
    EXPECT_EQ(store.File(), File());
    store.Change(Settings{});
    Loop.RunFrames(2);
    EXPECT_TRUE(fs::is_empty(Folder)) << "the same settings are not written";
}

TEST_F(SettingsStoreTest, AChangeIsWrittenOnTheWorkerAndReadAtTheNextStart) {
    SettingsStore& store = Start();
    // Holds the worker back until Release, so that the checks below see the time between a change
    // and its write.
    Testing::WorkerGate slowDisk(Work);
    store.Change(WithZonesPaid(1));
    EXPECT_EQ(store.Current(), WithZonesPaid(1)) << "the change holds at once";
    EXPECT_FALSE(fs::exists(File())) << "the frame does not wait for the disk";
    // Queued behind the first write. If the two changed places, the file would end with a count of
    // 1 instead of 2.
    store.Change(WithZonesPaid(2));
    slowDisk.Release();
    Loop.RunFrames(1);
    EXPECT_EQ(Engine::ReadWholeFile(File()), Tidewren::SettingsText(WithZonesPaid(2))) << "the writes keep their order";
    EXPECT_EQ(Start().Current(), WithZonesPaid(2));
    EXPECT_FALSE(Log.Contains("could not"));
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndTheSettingsStartAfresh) {
    // The last text is one byte over the limit, so it is refused for its size and still has to be
    // kept whole.
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"not JSON", "{\"guidance\":"},
        {"a count of the wrong kind", R"({"guidance":{"zonesPaid":"many"}})"},
        {"a switch of the wrong kind", R"({"switches":{"sound":false,"haptics":"off"}})"},
        {"larger than a settings file", std::string(Tidewren::MaxSettingsFileBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs an empty folder, because a file kept by the case before would make the
        // count of kept files two.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        WriteFile(c.Text);
        SettingsStore& store = Start();
        EXPECT_EQ(store.Current(), Settings{});
        EXPECT_FALSE(fs::exists(File()));
        const std::vector<fs::path> kept = KeptFiles();
        // Stops the test here if nothing was kept, since front() on an empty vector is undefined.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Engine::ReadWholeFile(kept.front()), c.Text) << "kept as it was";
        EXPECT_TRUE(Log.Contains("the damaged settings file is kept as " + kept.front().string()));

        store.Change(WithZonesPaid(1));
        Loop.RunFrames(1);
        EXPECT_EQ(Start().Current(), WithZonesPaid(1)) << "a fresh file replaces it";
        EXPECT_EQ(KeptFiles().size(), 1u);
    }
}

TEST_F(SettingsStoreTest, WithoutADataFolderNothingIsReadOrWritten) {
    // An empty path stands for having no data folder; changes then last only as long as the store
    // does.
    SettingsStore& store = Start(fs::path());
    store.Change(WithZonesPaid(2));
    Loop.RunFrames(1);
    EXPECT_EQ(store.Current(), WithZonesPaid(2));
    EXPECT_TRUE(store.File().empty());
    EXPECT_TRUE(fs::is_empty(Folder));
}

// The panel's switches: each listener hears the stored value at once and
// every change after it, and each change is on the disk for the next start.
TEST_F(SettingsStoreTest, TheSwitchesNotifyTheirChangesAndAreReadAtTheNextStart) {
    // Haptics is left out of the file, so its first notification below carries the default, true.
    WriteFile(R"({"switches":{"sound":false}})");
    SettingsStore& store = Start();
    std::vector<bool> sound, haptics;
    Engine::Subscription soundHeard = store.SoundOn().Subscribe([&](bool on) { sound.push_back(on); });
    Engine::Subscription hapticsHeard = store.HapticsOn().Subscribe([&](bool on) { haptics.push_back(on); });
    EXPECT_EQ(sound, (std::vector<bool>{false}));
    EXPECT_EQ(haptics, (std::vector<bool>{true}));

    store.SetHapticsOn(false);
    store.SetHapticsOn(false);
    store.SetSoundOn(true);
    Settings counted = WithZonesPaid(3);
    // Change replaces the settings as a whole. Without this copy the default switches in counted
    // would turn haptics on again.
    counted.Switches = store.Current().Switches;
    store.Change(counted);
    EXPECT_EQ(sound, (std::vector<bool>{false, true}));
    EXPECT_EQ(haptics, (std::vector<bool>{true, false})) << "a switch set to what it is notifies nothing";
    Loop.RunFrames(1);

    SettingsStore& next = Start();
    EXPECT_TRUE(next.SoundOn().Value());
    EXPECT_FALSE(next.HapticsOn().Value());
    EXPECT_EQ(next.Current(), counted) << "the counts stay beside the switches";
    EXPECT_FALSE(Log.Contains("could not"));
}

// A listener that changes the settings again is heard out first, and every
// switch ends where the settings are.
TEST_F(SettingsStoreTest, AListenerThatChangesASwitchAgainLeavesEverySwitchAsTheSettingsAre) {
    SettingsStore& store = Start();
    Engine::Subscription undo = store.SoundOn().SubscribeWithSkip([&](bool on) {
        if (!on) store.SetHapticsOn(false);
    });
    Settings both;
    both.Switches.Sound = false;
    // The settings passed in have haptics on. While sound is being announced as off, the listener
    // turns haptics off, and that newer value must not be overwritten when the outer change goes
    // on to the haptics switch.
    store.Change(both);
    EXPECT_FALSE(store.SoundOn().Value());
    EXPECT_FALSE(store.HapticsOn().Value());
    EXPECT_EQ(store.Current().Switches, (Tidewren::SwitchSettings{.Sound = false, .Haptics = false}));
    Loop.RunFrames(1);
    EXPECT_EQ(Start().Current().Switches, (Tidewren::SwitchSettings{.Sound = false, .Haptics = false}));
}

}  // namespace

/*
 * Runs the complete game object over a three-level chain and checks the analytics events it
 * records in memory, mainly their order and level numbers. A test may first write a save into the
 * data folder; it then calls Start, which creates the game and steps frames until a level is
 * built. Signals raised on the current level finish it, and the game moves on to the next. The
 * tests raise them only on a built level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentProvider.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/platform/AtomicFile.h"
#include "game/GameEntity.h"
#include "save/GameSaveDataJson.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"

namespace {

using Engine::AnalyticsParameters;

// Counts live levels: each level gets one registered probe.
struct LevelProbe final : Engine::IDisposable {
    // Refers to the test's counter, which goes down in the destructor and not in Dispose, so it
    // tells a freed level from one that is merely disposed.
    explicit LevelProbe(int& live) : Live(live) { ++Live; }
    ~LevelProbe() override { --Live; }
    void Dispose() override {}
    int& Live;
};

// The whole game on a chain of three empty levels, reporting to memory.
class LevelAnalyticsInTheGameTest : public Testing::LoopFixture {
protected:
    LevelAnalyticsInTheGameTest() {
        // Lets the loop wait until the worker is idle, which keeps the tests from depending on
        // thread timing.
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
        Content.LevelDataChain.resize(3);
    }
    ~LevelAnalyticsInTheGameTest() override {
        // Null if the test never reached Start. Disposal comes before the members the game points
        // to are destroyed.
        if (Game)
            Game->Dispose();
    }

    void Start() {
        Game = std::make_unique<Tidewren::GameEntity>(Tidewren::GameEntity::Ctx{.Content = &Content,
                                                                                .Worker = &Work,
                                                                                .DataFolder = Folder,
                                                                                .AppVersion = "0.3.2",
                                                                                .StartAt = std::nullopt,
                                                                                .Services = &Services});
        RunUntilTheLevelIsBuilt();
    }
    // Steps one frame at a time, at most 60. FAIL leaves only this helper, so after a timeout the
    // calling test carries on with its next statement.
    void RunUntilTheLevelIsBuilt() {
        for (int frame = 0; frame < 60; ++frame) {
            Loop.RunFrames(1);
            if (Game->CurrentLevel() != nullptr && Game->CurrentLevel()->IsBuilt())
                return;
        }
        FAIL() << "the level was not built";
    }
    const AnalyticsParameters& Parameters(std::size_t event) const {
        return Analytics.Events().at(event).Parameters;
    }
    // The key has to be present and hold a 32-bit integer, since both results are dereferenced
    // directly.
    std::int32_t Int(std::size_t event, const char* key) const {
        return *Parameters(event).Find(key)->AsInt32();
    }

    std::filesystem::path Folder = Testing::FreshTestFolder("level-analytics");
    Engine::Worker Work{Scheduler};
    Tidewren::ContentProvider Content;
    Engine::MemoryAssetLoader Assets{Scheduler, Log};
    Engine::MemoryAnalytics Analytics{Loop.Time()};
    Tidewren::Tools::EngineServices Services{
        .Log = &Log, .Assets = &Assets, .Scheduler = &Scheduler, .Analytics = &Analytics};
    std::unique_ptr<Tidewren::GameEntity> Game;
};

TEST_F(LevelAnalyticsInTheGameTest, AGameStartedFromTheSaveReportsTheSavedLevelAndTheCountWithThisStart) {
    Tidewren::GameSaveData record;
    record.Version = "0.3.2";
    // The saved index counts from zero, so 2 is reported as level 3. The saved count of 7 becomes
    // 8 with this start, and level 3 in a chain of three already reports loop 2.
    record.LevelIndex = 2;
    record.LevelCount = 7;
    // The write returns an error value that is false on success. The file has to exist before
    // Start, which is when the game picks up the save.
    ASSERT_FALSE(
        Engine::WriteFileAtomically(Folder / "GameSaveData.sv", Tidewren::ToSaveJson(record).dump() + "\n"));
    Start();
    ASSERT_EQ(Analytics.Names(), std::vector<std::string>{"level_start"});
    EXPECT_EQ(Parameters(0), (AnalyticsParameters{{"level_number", 3},
                                                  {"level_name", "level_3"},
                                                  {"level_count", 8},
                                                  {"level_diff", "normal"},
                                                  {"level_loop", 2},
                                                  {"level_random", false},
                                                  {"level_type", "normal"}}));
}

// The finished level hears the level-completed signal after the game has
// built the next level and disposed it: its finish comes after the next
// start, from a level that is disposed but not yet freed (a sanitized run
// would catch a freed one).
TEST_F(LevelAnalyticsInTheGameTest, TheFinishOfALevelComesAfterTheStartOfTheNext) {
    Start();
    int liveLevels = 0;
    Game->CurrentLevel()->AddForDisposal<LevelProbe>(liveLevels);
    Tidewren::LevelEntity* finished = Game->CurrentLevel();
    Loop.Advance(10.0);
    finished->OnPlayerApproachedShip().Invoke();
    finished->OnNextLevelButtonClicked().Invoke();
    Loop.Advance(0.4);
    ASSERT_NE(Game->CurrentLevel(), finished);
    EXPECT_EQ(liveLevels, 0) << "the finished level is freed by the end of the frame";

    ASSERT_EQ(Analytics.Names(), (std::vector<std::string>{"level_start", "level_start", "level_finish"}));
    EXPECT_EQ(Int(1, "level_number"), 2) << "the next level's start";
    EXPECT_EQ(Int(1, "level_count"), 2);
    EXPECT_EQ(Int(2, "level_number"), 1) << "the finish is the finished level's";
    EXPECT_EQ(*Parameters(2).Find("level_name")->AsString(), "level_1");
    EXPECT_EQ(Int(2, "level_loop"), 1);
    EXPECT_EQ(Int(2, "level_count"), 2) << "the count after the next level's start";
    EXPECT_GT(*Parameters(2).Find("time")->AsFloat(), 10.0f);
    EXPECT_EQ(Analytics.SentCount(), 3u);

    // The next level must be built before its signals are raised. So far there are start 1, start
    // 2 and finish 1; finishing level 2 adds start 3 and finish 2, so index 4 is that finish.
    RunUntilTheLevelIsBuilt();
    Game->CurrentLevel()->OnPlayerApproachedShip().Invoke();
    Game->CurrentLevel()->OnNextLevelButtonClicked().Invoke();
    Loop.Advance(0.4);
    ASSERT_EQ(Analytics.Events().size(), 5u);
    EXPECT_EQ(Int(4, "level_number"), 2) << "only the level that finished reports a finish";
}

}  // namespace

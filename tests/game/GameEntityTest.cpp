/*
 * Runs a whole game entity on a hand-driven loop, with a real save folder and assets held in
 * memory, and checks how saving, loading and level changes fit together. A test may first write a
 * save file, then starts the game, fires the level's triggers in place of a player and advances
 * the loop's time. The results are read from the game's properties, the log and the save file.
 * Nothing moves between calls to the loop, so each test decides exactly how far loading, delays
 * and the save interval have come.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ContentProvider.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/platform/AtomicFile.h"
#include "framework/EngineServices.h"
#include "game/GameEntity.h"
#include "save/GameSaveDataJson.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Counts live levels: each level gets one registered probe.
struct LevelProbe final : Engine::IDisposable {
    // The level owns the probe, and the count falls in the destructor, not in Dispose. It
    // therefore tells whether an old level was really released and not merely shut down.
    explicit LevelProbe(int& live) : Live(live) { ++Live; }
    ~LevelProbe() override { --Live; }
    void Dispose() override {}
    int& Live;
};

class GameEntityTest : public Testing::LoopFixture {
protected:
    GameEntityTest() {
        Folder = Testing::FreshTestFolder("game");
        // Lets the loop wait for the worker, so that background work does not make the outcome
        // depend on thread timing.
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
        Content.PlayerData.Player.StartCoinsAmount = 25;
        // Three default levels: enough for the chain to wrap, while a test can still break one of
        // them by its index.
        Content.LevelDataChain.resize(3);
    }
    ~GameEntityTest() override {
        // Game stays null if a test ends before creating it. A test may also have disposed it
        // already, so Dispose must bear a second call.
        if (Game) Game->Dispose();
    }

    void Start() {
        Game = std::make_unique<Tidewren::GameEntity>(
            Tidewren::GameEntity::Ctx{
            .Content = &Content, .Worker = &Work, .DataFolder = Folder, .AppVersion = "0.3.2", .StartAt = std::nullopt,
            .Services = &Services});
        RunUntilTheLevelIsBuilt();
    }

    // A level's parts load one after another, each on a later turn of the
    // loop; bounded, so that a build that never ends fails the test.
    void RunUntilTheLevelIsBuilt() {
        for (int frame = 0; frame < 60; ++frame) {
            Loop.RunFrames(1);
            // There is no level at all until the save has been looked up, hence the null check.
            // Running out of frames is silent, and the caller has to assert IsBuilt; a level whose
            // build fails uses up all 60 frames.
            if (Game->CurrentLevel() != nullptr && Game->CurrentLevel()->IsBuilt()) return;
        }
    }

    void ProbeLevel() { Game->CurrentLevel()->AddForDisposal<LevelProbe>(LiveLevels); }

    // Walks a level to its end and into the next: reaching the ship completes it, the button
    // starts the 0.3 s delay, and 0.4 s takes the loop past that. The old level must not be used
    // afterwards.
    void FinishLevel() {
        Game->CurrentLevel()->OnPlayerApproachedShip().Invoke();
        Game->CurrentLevel()->OnNextLevelButtonClicked().Invoke();
        Loop.Advance(0.4);
        RunUntilTheLevelIsBuilt();
    }

    fs::path Folder;
    Engine::Worker Work{Scheduler};
    Tidewren::ContentProvider Content;
    Engine::MemoryAssetLoader Assets{Scheduler, Log};
    // No scene: the levels here have no templates to place.
    Tidewren::Tools::EngineServices Services{.Log = &Log, .Assets = &Assets, .Scheduler = &Scheduler};
    // Declared after the content, worker and services it is given pointers to, so it is destroyed
    // before them.
    std::unique_ptr<Tidewren::GameEntity> Game;
    int LiveLevels = 0;
};

TEST_F(GameEntityTest, StartsTheFirstLevelAndSavesOnlyOnceItHasLoaded) {
    Start();
    ASSERT_TRUE(Game->IsBuilt());
    ASSERT_NE(Game->CurrentLevel(), nullptr);
    EXPECT_TRUE(Game->CurrentLevel()->IsBuilt());
    EXPECT_EQ(Game->LevelCount(), 1);
    EXPECT_EQ(*Game->ResourcesAmount().Get(Tidewren::ResourceType::Coin), 25);
    // Long enough for exactly one periodic save, as the log count below confirms.
    Loop.Advance(5.1);
    ASSERT_TRUE(fs::exists(Folder / "GameSaveData.sv"));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Game data has been saved"), 1) << "the periodic save";
}

// The first level's build fails; the player takes the loading screen's way
// on (the level's next-level trigger) and the next level loads. Saving
// opens with it: nothing was written while no level had loaded.
TEST_F(GameEntityTest, AFailedFirstLevelLeavesSavingToTheNextLevelThatLoads) {
    Content.LevelDataChain[0].EnvironmentPrefabRef.Path = "broken.json";
    // Only the first level refers to this path, so its build fails while the second can still
    // load.
    Assets.ThrowOnLoad("broken.json");
    Start();
    ASSERT_FALSE(Game->CurrentLevel()->IsBuilt());
    ASSERT_EQ(Log.Count(Engine::LogLevel::Error, "the level could not be built"), 1);
    Loop.Advance(5.1);
    EXPECT_FALSE(fs::exists(Folder / "GameSaveData.sv")) << "no level has loaded yet";

    Game->CurrentLevel()->OnNextLevelButtonClicked().Invoke();
    Loop.Advance(0.4);
    RunUntilTheLevelIsBuilt();
    ASSERT_TRUE(Game->CurrentLevel()->IsBuilt());
    EXPECT_EQ(Game->LevelIndex(), 1);
    EXPECT_FALSE(fs::exists(Folder / "GameSaveData.sv")) << "leaving a level that never loaded saves nothing";

    Loop.Advance(5.1);
    const auto text = Engine::ReadWholeFile(Folder / "GameSaveData.sv");
    ASSERT_TRUE(text.has_value()) << "the interval saves once the next level has loaded";
    Tidewren::GameSaveData saved;
    Tidewren::FromSaveJson(nlohmann::ordered_json::parse(*text), saved, Log);
    EXPECT_EQ(saved.LevelIndex, 1) << "a restart goes on from the level that loaded";
}

TEST_F(GameEntityTest, StartsFromTheSavedLevel) {
    Tidewren::GameSaveData record;
    record.Version = "0.3.2";
    // Larger than the chain of 3 on purpose: the index is kept as 7 and not wrapped, and only the
    // choice of level data wraps, 7 mod 3 = 1.
    record.LevelIndex = 7;
    record.LevelCount = 4;
    record.ResourcesAmount = {{{Tidewren::ResourceType::Coin, 99}}};
    // A false result means the file was written.
    ASSERT_FALSE(Engine::WriteFileAtomically(Folder / "GameSaveData.sv", Tidewren::ToSaveJson(record).dump() + "\n"));
    Start();
    EXPECT_EQ(Game->LevelIndex(), 7);
    EXPECT_EQ(Game->LevelCount(), 5) << "the stored count plus this start";
    EXPECT_EQ(*Game->ResourcesAmount().Get(Tidewren::ResourceType::Coin), 99);
    EXPECT_EQ(Game->CurrentLevel()->GetCtx().GameSaveData->LevelIndex, 7) << "the first level gets the record";
}

TEST_F(GameEntityTest, DamagedSaveStartsTheGameAsIfThereWereNone) {
    // Valid JSON with the wrong type in a field, so it is reading the record that fails, not
    // parsing the text.
    ASSERT_FALSE(Engine::WriteFileAtomically(Folder / "GameSaveData.sv", "{\"LevelIndex\":\"seven\"}"));
    Start();
    ASSERT_TRUE(Game->IsBuilt());
    EXPECT_EQ(Game->LevelIndex(), 0);
    EXPECT_EQ(Game->CurrentLevel()->GetCtx().GameSaveData, nullptr);
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        // rfind from position 0 is a prefix test; the rest of the name is left open. The damaged
        // file has to be kept under such a name, not thrown away.
        kept = kept || entry.path().filename().string().rfind("GameSaveData.sv.damaged-", 0) == 0;
    }
    EXPECT_TRUE(kept);
}

TEST_F(GameEntityTest, TheLevelChangeSaveCarriesTheNewIndex) {
    Start();
    FinishLevel();
    const auto text = Engine::ReadWholeFile(Folder / "GameSaveData.sv");
    ASSERT_TRUE(text.has_value());
    Tidewren::GameSaveData saved;
    Tidewren::FromSaveJson(nlohmann::ordered_json::parse(*text), saved, Log);
    // The index must go up before the save is collected. A save holding 0 would send a restart
    // back to the finished level.
    EXPECT_EQ(saved.LevelIndex, 1);
}

TEST_F(GameEntityTest, NextLevelAfterTheButtonAndTheDelay) {
    Start();
    Tidewren::LevelEntity* first = Game->CurrentLevel();
    EXPECT_EQ(first->LevelStateProperty().Value(), Tidewren::LevelState::LevelInProcess);
    first->OnShowChestPopup().Invoke();
    EXPECT_EQ(first->LevelStateProperty().Value(), Tidewren::LevelState::LevelPaused);
    first->OnHideChestPopup().Invoke();
    EXPECT_EQ(first->LevelStateProperty().Value(), Tidewren::LevelState::LevelInProcess);
    first->OnPlayerApproachedShip().Invoke();
    EXPECT_EQ(first->LevelStateProperty().Value(), Tidewren::LevelState::LevelCompleted);

    first->OnNextLevelButtonClicked().Invoke();
    // The two steps bracket the delay: 0.25 s is still short of 0.3 s, and 0.35 s is past it.
    Loop.Advance(0.25);
    EXPECT_EQ(Game->CurrentLevel(), first) << "0.3 s after the press";
    Loop.Advance(0.1);
    EXPECT_NE(Game->CurrentLevel(), first);
    EXPECT_EQ(Game->LevelIndex(), 1);
    EXPECT_EQ(Game->LevelCount(), 2);
    EXPECT_EQ(Game->CurrentLevel()->GetCtx().GameSaveData, nullptr) << "only the first level gets the record";
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Load next level..."), 1);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Game data has been saved"), 1) << "the level change saved";
}

TEST_F(GameEntityTest, APressFollowedByTheLevelsDisposalRaisesNothing) {
    Start();
    Tidewren::LevelEntity* level = Game->CurrentLevel();
    level->OnNextLevelButtonClicked().Invoke();
    Loop.Advance(0.1);
    // Falls 0.1 s into the delay, so the pending level change must die with the level; the second
    // that follows would otherwise let it fire.
    level->Dispose();
    Loop.Advance(1.0);
    EXPECT_EQ(Game->LevelIndex(), 0);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Info, "Load next level..."), 0);
}

TEST_F(GameEntityTest, FiftyLevelChangesKeepOneLevelAlive) {
    Start();
    ProbeLevel();
    for (int i = 0; i < 50; ++i) {
        FinishLevel();
        ProbeLevel();
        // The new level has just been given its probe, so a previous level still alive would make
        // this 2.
        EXPECT_EQ(LiveLevels, 1) << "after change " << i;
    }
    EXPECT_EQ(Game->LevelIndex(), 50);
}

TEST_F(GameEntityTest, GameDisposedWhileTheSaveLoadsCreatesNothing) {
    // Start is not used because it runs frames. Here the game is disposed before the loop takes a
    // turn, and whatever the save load brings back afterwards must be dropped.
    Game = std::make_unique<Tidewren::GameEntity>(
        Tidewren::GameEntity::Ctx{
            .Content = &Content, .Worker = &Work, .DataFolder = Folder, .AppVersion = "0.3.2", .StartAt = std::nullopt,
            .Services = &Services});
    Game->Dispose();
    Loop.RunFrames(3);
    EXPECT_FALSE(Game->IsBuilt());
    EXPECT_EQ(Game->CurrentLevel(), nullptr);
}

}  // namespace

/*
 * Runs a whole GameEntity against an in-memory asset loader and checks when the loading screen
 * covers the scene, what it offers after a failed build, and that levels leave nothing behind. A
 * test sets the loader's delay or failure first, then calls Start, and from there only the loop's
 * frames move the loading on. Progress is read from the current level's IsBuilt, the game's
 * LevelIndex and the screen found under the UI root. The next level is reached through the level's
 * own trigger or the screen's button.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/ContentProvider.h"
#include "framework/EngineServices.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "game/GameEntity.h"
#include "support/LoopFixture.h"
#include "support/ShippedContent.h"
#include "support/TestFolder.h"
#include "ui/LoadingScreenView.h"

namespace {

namespace fs = std::filesystem;

using Testing::ShippedFile;

// A game of two levels whose scenery takes 0.5 s to load, with the shipped
// loading screen.
class LoadingScreenTest : public Testing::LoopFixture {
protected:
    // The order matters: components are registered, then the decoder that uses them, and only then
    // is the loader made. Services was initialised before the loader existed, so its pointer is
    // filled in here.
    LoadingScreenTest() {
        Folder = Testing::FreshTestFolder("loading");
        // Lets the loop wait for the worker to go idle, so results do not depend on how fast its
        // thread runs.
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
        Engine::RegisterUiComponents(Registry);
        Engine::RegisterAnimatorComponent(Registry);
        Tidewren::RegisterLoadingScreenView(Registry);
        Engine::RegisterObjectTemplateDecoder(Decoders, Registry);
        Assets = std::make_unique<Engine::MemoryAssetLoader>(Scheduler, Log, Decoders);
        Services.Assets = Assets.get();
        Content.LoadingScreenPrefabRef.Path = "ui/loading_screen.json";
        Content.LevelDataChain.resize(2);
        for (auto& level : Content.LevelDataChain) level.EnvironmentPrefabRef.Path = "env.json";
        Assets->AddFile("ui/loading_screen.json", ShippedFile("ui/loading_screen.json"));
        Assets->AddFile("env.json", R"({"name":"Scenery"})");
    }
    ~LoadingScreenTest() override {
        if (Game) Game->Dispose();
    }

    // Call this after setting delays or failures on the loader, so that they are in place before
    // the game's first load.
    void Start() {
        Game = std::make_unique<Tidewren::GameEntity>(Tidewren::GameEntity::Ctx{
            .Content = &Content, .Worker = &Work, .DataFolder = Folder, .AppVersion = "0.3.2", .StartAt = std::nullopt,
            .Services = &Services});
    }
    // Bounded, so that a build that never ends fails the test.
    void RunUntilTheLevelIsBuilt() {
        // There may be no current level yet, hence the null check. Running out of frames is not
        // reported here, so the caller asserts IsBuilt itself.
        for (int frame = 0; frame < 60; ++frame) {
            if (Game->CurrentLevel() != nullptr && Game->CurrentLevel()->IsBuilt()) return;
            Loop.RunFrames(1);
        }
    }
    // Must find a hidden screen too, because the tests call IsShown on the result after it has
    // been hidden. Null means that no screen is in the UI.
    Tidewren::LoadingScreenView* Screen() const {
        return Ui.Object().GetComponentInChildren<Tidewren::LoadingScreenView>(true);
    }

    fs::path Folder;
    Engine::Worker Work{Scheduler};
    Engine::ComponentRegistry Registry;
    Engine::AssetDecoders Decoders;
    // Made once the decoders are registered: the loader keeps a copy of them.
    std::unique_ptr<Engine::MemoryAssetLoader> Assets;
    Engine::Scene World{Scheduler};
    // Made inside World, so World has to be declared above it; the same holds for the instantiator
    // below.
    Engine::UiRoot& Ui = Engine::CreateUiRoot(World);
    Engine::TemplateInstantiator Instantiator{World, Registry, nullptr};
    // No tweens, haptics or random: the loading screen needs none.
    Tidewren::Tools::EngineServices Services{
        .Log = &Log, .Instantiator = &Instantiator, .Scheduler = &Scheduler, .UiRoot = &Ui};
    Tidewren::ContentProvider Content;
    std::unique_ptr<Tidewren::GameEntity> Game;
};

TEST_F(LoadingScreenTest, CoversTheSceneUntilTheLevelHasLoadedAndReturnsOnTheNextLevel) {
    // Applies to each load. The screen's own takes the first 0.5 s, so at 0.6 s the scenery is
    // only about 0.1 s into its load.
    Assets->SetDelay(0.5);
    Start();
    Loop.Advance(0.6);  // the save has loaded, the screen is up, the scenery still loading
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->IsShown());
    // The level's parts load one after another, half a second each; the
    // screen covers all of it.
    while (!Game->CurrentLevel()->IsBuilt() && Loop.Time().TimeSeconds() < 10.0) {
        // Checked before every frame, so even a short gap between two parts' loads would fail. The
        // loop's time limit ends a build that never finishes.
        ASSERT_TRUE(Screen()->IsShown()) << "at " << Loop.Time().TimeSeconds() << " s";
        Loop.RunFrames(1);
    }
    EXPECT_TRUE(Game->CurrentLevel()->IsBuilt());
    EXPECT_FALSE(Screen()->IsShown()) << "hidden when the level has loaded";

    // Kept because a later search could find the next level's screen. It is not used once the
    // level has changed, as the screen goes with its level.
    Tidewren::LoadingScreenView* first = Screen();
    Game->CurrentLevel()->OnNextLevelButtonClicked().Invoke();
    EXPECT_TRUE(first->IsShown()) << "back on the next-level press";
    Loop.Advance(0.35);
    EXPECT_EQ(Game->LevelIndex(), 1);
    Loop.Advance(0.6);  // the next level's screen has loaded, its scenery not yet
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->IsShown()) << "the next level's screen covers its build";
    EXPECT_FALSE(Game->CurrentLevel()->IsBuilt());
}

TEST_F(LoadingScreenTest, FailedBuildSaysSoAndOffersTheNextLevel) {
    Assets->ThrowOnLoad("env.json");
    Start();
    // With no delay set, three frames are enough for the screen to load and the scenery to fail.
    Loop.RunFrames(3);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Game->CurrentLevel()->IsBuilt());
    EXPECT_TRUE(Screen()->IsShown());
    // Exactly one entry: the failure must be neither swallowed nor logged again on later frames.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "the level could not be built"), 1);
    auto* hint = Ui.Object().Find("LoadingScreen/Screen/Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<Engine::UiLabel>()->Text, Tidewren::LoadingScreenView::FailureText);
    auto* goOn = Ui.Object().Find("LoadingScreen/Screen/GoOn");
    ASSERT_NE(goOn, nullptr);
    EXPECT_TRUE(goOn->IsActiveInHierarchy());
    // Leads to the same level change as the next-level trigger, so the same 0.35 s is allowed for
    // it.
    goOn->GetComponent<Engine::UiButton>()->Click();
    Loop.Advance(0.35);
    EXPECT_EQ(Game->LevelIndex(), 1) << "the game goes on with the next level";
}

TEST_F(LoadingScreenTest, LevelDisposedWhileItBuildsCreatesNothingMore) {
    Assets->SetDelay(0.5);
    Start();
    Loop.Advance(0.6);  // the screen is up, the scenery on its way
    ASSERT_NE(Screen(), nullptr);
    Game->CurrentLevel()->Dispose();
    // Longer than the rest of the scenery's half-second load, so a load that was still running
    // would have produced its object by now.
    Loop.Advance(1.0);
    EXPECT_EQ(World.Find("Scenery"), nullptr) << "the scenery's load ended with the level";
    EXPECT_EQ(Screen(), nullptr) << "and the screen went with it";
    EXPECT_EQ(Assets->LiveHandles(), 0u);
}

TEST_F(LoadingScreenTest, FiftyLevelChangesKeepTheSceneFlat) {
    Start();
    RunUntilTheLevelIsBuilt();
    // Taken with a level fully built. Both levels use the same scenery and screen, so the count
    // can be compared exactly whichever one is current.
    const std::size_t objects = World.LiveObjectCount();
    for (int i = 0; i < 50; ++i) {
        Game->CurrentLevel()->OnNextLevelButtonClicked().Invoke();
        // Needed before the wait below: until the change has happened the old level is still
        // current and built, and the wait would return at once.
        Loop.Advance(0.35);
        RunUntilTheLevelIsBuilt();
        ASSERT_TRUE(Game->CurrentLevel()->IsBuilt());
        EXPECT_EQ(World.LiveObjectCount(), objects) << "after change " << i;
    }
    // A handle kept by each change would make this grow with the fifty changes, even if the object
    // count stayed the same.
    EXPECT_EQ(Assets->LiveHandles(), 2u) << "the level's screen and scenery only";
}

}  // namespace

/*
 * Drives the level-complete screen through its entity, with the test playing the level: it fires
 * the trigger for reaching the ship and counts the requests for the next level. The template is
 * the shipped one, served from memory, so a test can make its load fail. Build starts a new entity
 * and runs the loop until its start is done; content, level data and load failures are therefore
 * set before Build. After that the triggers and clicks act at once, without further frames, and
 * only the removal of the screen is given one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ContentProvider.h"
#include "framework/EngineServices.h"
#include "app/SessionComponents.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "framework/ReactiveTrigger.h"
#include "support/LoopFixture.h"
#include "support/ShippedContent.h"
#include "ui/LevelCompleteScreenEntity.h"

namespace {

constexpr const char* Screen = "ui/level_complete.json";
// Never added to the asset loader: a test that wants the picture puts it in the sprite library
// itself.
constexpr const char* Icon = "images/levels/level2.png";

// The shipped level-complete screen with the session's components and a
// sprite library the test fills, the level's triggers in the test's hands.
class LevelCompleteScreenTest : public Testing::LoopFixture {
protected:
    // Registers the components before the template decoder that uses them, and both before the
    // loader is made. Services gets its Assets here, as the loader does not exist yet when the
    // member is initialized.
    LevelCompleteScreenTest() {
        Heapfield::RegisterSessionComponents(Registry, Physics, Tweens, &Sprites);
        Engine::RegisterObjectTemplateDecoder(Decoders, Registry);
        Assets = std::make_unique<Engine::MemoryAssetLoader>(Scheduler, Log, Decoders);
        Services.Assets = Assets.get();
        Assets->AddFile(Screen, Testing::ShippedFile(Screen));
        Content.LevelCompleteScreenPrefabRef.Path = Screen;
        Level.NextLevelIcon.Path = Icon;
        NextLevel = OnNextLevelButtonClicked.Subscribe([this] { ++NextLevelCount; });
    }
    // Disposes the entity while the triggers, the scene and the loader it points to still exist. A
    // test may have disposed it already, so Dispose has to bear a second call.
    ~LevelCompleteScreenTest() override {
        if (Entity) Entity->Dispose();
    }

    // May be called several times in a test. The old entity is disposed first, or it would still
    // answer the ship's trigger next to the new one and the next level would be asked for twice.
    void Build(std::int32_t levelIndex = 0) {
        if (Entity) Entity->Dispose();
        Entity = std::make_unique<Tidewren::LevelCompleteScreenEntity>(Tidewren::LevelCompleteScreenEntity::Ctx{
            .OnNextLevelButtonClicked = &OnNextLevelButtonClicked,
            .OnPlayerApproachedShip = &OnPlayerApproachedShip,
            .LevelConfigData = &Level,
            .Content = &Content,
            .LevelIndex = levelIndex,
            .Services = &Services});
        auto start = Entity->InitializeAsync();
        // The load finishes only as the loop runs; 30 frames is the limit, so that a start that
        // never ends fails instead of hanging. A failed ASSERT leaves just this helper, and the
        // calling test goes on.
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }
    // There is no view when the screen has no reference or failed to load; that and an unknown
    // path both end in an exception that names the path.
    Engine::SceneObject& Part(const std::string& path) const {
        Engine::SceneObject* screen = Entity && Entity->View() ? &Entity->View()->Object() : nullptr;
        Engine::SceneObject* part = screen ? screen->Find(path) : nullptr;
        if (part == nullptr) throw std::runtime_error("no " + path + " on the screen");
        return *part;
    }
    Engine::UiButton& Button() const { return *Part("Screen/NextLevelButton").GetComponent<Engine::UiButton>(); }

    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    Engine::TweenRunner Tweens{Scheduler, Rng};
    Engine::SpriteLibrary Sprites;
    Engine::ComponentRegistry Registry;
    Engine::AssetDecoders Decoders;
    // Made once the decoders are registered: the loader keeps a copy of them.
    std::unique_ptr<Engine::MemoryAssetLoader> Assets;
    Engine::Scene World{Scheduler};
    // Made in World, so it has to be declared after it, and before Services, which takes its
    // address.
    Engine::UiRoot& Ui = Engine::CreateUiRoot(World);
    Engine::TemplateInstantiator Instantiator{World, Registry, nullptr};
    Tidewren::Tools::EngineServices Services{
        .Log = &Log, .Instantiator = &Instantiator, .Tweens = &Tweens, .Scheduler = &Scheduler, .UiRoot = &Ui};
    Tidewren::ContentProvider Content;
    Tidewren::LevelConfigData Level;
    Tidewren::Tools::ReactiveTrigger OnNextLevelButtonClicked;
    Tidewren::Tools::ReactiveTrigger OnPlayerApproachedShip;
    int NextLevelCount = 0;
    Engine::Subscription NextLevel;
    std::unique_ptr<Tidewren::LevelCompleteScreenEntity> Entity;
};

TEST_F(LevelCompleteScreenTest, IsHiddenUntilThePlayerReachesTheShipThenNamesTheNextLevel) {
    // The index counts from 0 and the text from 1, so the next level's number is the index plus 2:
    // 3 gives level 5.
    const struct {
        std::int32_t LevelIndex;
        const char* Text;
    } cases[] = {{0, "level 2"}, {3, "level 5"}};
    for (const auto& c : cases) {
        Build(c.LevelIndex);
        ASSERT_NE(Entity->View(), nullptr);
        EXPECT_FALSE(Entity->View()->IsShown()) << "not while the level is played";
        OnPlayerApproachedShip.Invoke();
        EXPECT_TRUE(Entity->View()->IsShown());
        EXPECT_EQ(Part("Screen/NextLevelText").GetComponent<Engine::UiLabel>()->Text, c.Text);
        EXPECT_EQ(NextLevelCount, 0) << "the player chooses when to go on";
    }
}

// A save may hold any LevelIndex up to 2147483647: the next level's number
// is counted past the 32-bit range, never wrapped around.
TEST_F(LevelCompleteScreenTest, TheLargestLevelIndicesNameTheNextLevelWithoutWrapping) {
    // 2147483646 is the first index whose sum with 2 no longer fits: 2147483645 would still give
    // 2147483647, the 32-bit maximum.
    const struct {
        std::int32_t LevelIndex;
        const char* Text;
    } cases[] = {{2147483646, "level 2147483648"}, {2147483647, "level 2147483649"}};
    for (const auto& c : cases) {
        Build(c.LevelIndex);
        OnPlayerApproachedShip.Invoke();
        EXPECT_EQ(Part("Screen/NextLevelText").GetComponent<Engine::UiLabel>()->Text, c.Text);
    }
}

// The screen goes at the click itself, with no frame between, so a quick second press finds a
// hidden button and cannot skip a level.
TEST_F(LevelCompleteScreenTest, NextHidesTheScreenAndAsksForTheNextLevelOnce) {
    Build();
    OnPlayerApproachedShip.Invoke();
    Engine::UiButton& next = Button();
    EXPECT_EQ(next.Object().Name(), "NextLevelButton") << "the autoplayer presses it by name";
    next.Click();
    EXPECT_FALSE(Entity->View()->IsShown());
    EXPECT_EQ(NextLevelCount, 1);
    next.Click();
    EXPECT_EQ(NextLevelCount, 1) << "a hidden button does not click";
}

TEST_F(LevelCompleteScreenTest, TheButtonAnswersATapOnTheShownScreen) {
    Build();
    OnPlayerApproachedShip.Invoke();
    // Rectangles are worked out by the layout, so it has to run after the screen is shown and
    // before Placement is read.
    Ui.Layout();
    const Engine::UiRect on = Part("Screen/NextLevelButton").GetComponent<Engine::RectTransform>()->Placement().Screen;
    EXPECT_TRUE(on.Min.x >= 0 && on.Min.y >= 0 && on.Max.x <= 540 && on.Max.y <= 960) << "on the portrait screen";
    EXPECT_GE(on.Max.x - on.Min.x, 200.0f) << "big enough for a thumb";
    EXPECT_GE(on.Max.y - on.Min.y, 80.0f);
}

// The sprite is known before the screen is built, and its size of 96 by 64 must end up as the size
// of the icon's rectangle.
TEST_F(LevelCompleteScreenTest, ShowsTheNextLevelsPictureAtItsOwnSize) {
    Sprites.Add(Icon, {7, {96, 64}});
    Build();
    OnPlayerApproachedShip.Invoke();
    Engine::SceneObject& icon = Part("Screen/NextLevelIcon");
    EXPECT_TRUE(icon.IsActiveInHierarchy());
    EXPECT_EQ(icon.GetComponent<Engine::UiImage>()->CurrentSprite().Texture, 7u);
    EXPECT_EQ(icon.GetComponent<Engine::RectTransform>()->Size, glm::vec2(96, 64));
}

TEST_F(LevelCompleteScreenTest, APictureNotUploadedYetKeepsItsPlaceByName) {
    Build();
    OnPlayerApproachedShip.Invoke();
    Engine::SceneObject& icon = Part("Screen/NextLevelIcon");
    EXPECT_TRUE(icon.IsActiveInHierarchy());
    EXPECT_EQ(icon.GetComponent<Engine::UiImage>()->SpriteName(), Icon);
    // Added when the screen is already up, and no frame follows: the image has to look its sprite
    // up by name when asked, not keep the empty result from before.
    Sprites.Add(Icon, {9, {128, 128}});
    EXPECT_EQ(icon.GetComponent<Engine::UiImage>()->CurrentSprite().Texture, 9u) << "found once it is there";
}

// Only the icon goes inactive; the text naming the next level must not depend on the picture.
TEST_F(LevelCompleteScreenTest, ALevelWithoutAPictureShowsNone) {
    Level.NextLevelIcon.Path.clear();
    Build();
    OnPlayerApproachedShip.Invoke();
    EXPECT_FALSE(Part("Screen/NextLevelIcon").IsActiveInHierarchy());
    EXPECT_TRUE(Part("Screen/NextLevelText").IsActiveInHierarchy());
}

// Both rows end up without a view, and the ship's trigger then has to stand in for the button.
// Otherwise the player would be stuck in a finished level.
TEST_F(LevelCompleteScreenTest, WithoutAScreenReachingTheShipGoesOnToTheNextLevel) {
    const struct {
        const char* Name;
        const char* Reference;
        bool FailLoad;
    } cases[] = {{"no reference", "", false}, {"failed load", Screen, true}};
    for (const auto& c : cases) {
        // The fixture is shared by the rows, and the first one leaves the count at 1.
        NextLevelCount = 0;
        Content.LevelCompleteScreenPrefabRef.Path = c.Reference;
        if (c.FailLoad) Assets->Fail(c.Reference, "unreadable");
        Build();
        EXPECT_EQ(Entity->View(), nullptr) << c.Name;
        EXPECT_EQ(NextLevelCount, 0) << c.Name << ": not before the ship";
        OnPlayerApproachedShip.Invoke();
        EXPECT_EQ(NextLevelCount, 1) << c.Name << ": the game does not wait for a button that is not there";
        Entity->Dispose();
        OnPlayerApproachedShip.Invoke();
        EXPECT_EQ(NextLevelCount, 1) << c.Name << ": a finished level asks no more";
    }
}

// The frame after Dispose lets the object leave the scene before it is looked for again. A
// disposed entity must also be deaf to the ship's trigger and must have given back its handle on
// the template, which the loader's count of live handles shows.
TEST_F(LevelCompleteScreenTest, DisposingRemovesTheScreen) {
    Build();
    ASSERT_NE(Ui.Object().Find("LevelCompleteScreen"), nullptr);
    Entity->Dispose();
    Loop.RunFrames(1);
    EXPECT_EQ(Ui.Object().Find("LevelCompleteScreen"), nullptr);
    OnPlayerApproachedShip.Invoke();
    EXPECT_EQ(NextLevelCount, 0);
    EXPECT_EQ(Assets->LiveHandles(), 0u);
}

}  // namespace

/*
 * Tests the level HUD built from ui/hud.json: the level's name, the amount labels, the food
 * panels, the pulse on a gain, and what is left without a template or after disposal. A test
 * prepares the purse, the template path or the loader, then calls Build, which hands the entity
 * pointers to the fixture's members and runs frames until its start is done. After that it sets
 * amounts or invokes a trigger and reads the outcome from scene objects by path. Several checks
 * run no frame in between, so those changes must reach the view inside the call itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ResourceKinds.h"
#include "engine/ui/UiLabel.h"
#include "framework/ReactiveTrigger.h"
#include "level/LevelPartFixture.h"
#include "ui/LevelHudEntity.h"

namespace {

using Tidewren::ResourceType;

// The shipped HUD over a purse the test fills, with the level's two
// triggers in the test's hands.
class LevelHudTest : public Testing::LevelPartFixture {
protected:
    // Only the template is set up here. The HUD waits for Build, so a test can still change the
    // purse, the path or the loader first.
    LevelHudTest() {
        Content.LevelHudPrefabRef.Path = "ui/hud.json";
        Ship("ui/hud.json");
    }
    // This body runs before any member is destroyed, so the HUD is disposed while the purse and
    // the triggers still exist. Hud is null if the test never built one.
    ~LevelHudTest() override {
        if (Hud) Hud->Dispose();
    }

    // May be called again within a test, as the case loops do: the old HUD is disposed before the
    // new one is constructed, so two live HUDs never listen to the same purse. It returns void
    // because a fatal gtest assertion needs that.
    void Build(std::int32_t levelIndex = 0) {
        if (Hud) Hud->Dispose();
        Hud = std::make_unique<Tidewren::LevelHudEntity>(Tidewren::LevelHudEntity::Ctx{.ResourceAmount = &Amounts,
                                                                        .OnLevelLoaded = &OnLevelLoaded,
                                                                        .OnPlayerApproachedShip =
                                                                            &OnPlayerApproachedShip,
                                                                        .Content = &Content,
                                                                        .LevelIndex = levelIndex,
                                                                        .Services = &Services});
        auto start = Hud->InitializeAsync();
        // Frames run one at a time and stop as soon as the start is done. The limit of 30 turns a
        // start that never ends into a failed assertion instead of a hang.
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }
    // A part of the live HUD by its path below the template's root.
    Engine::SceneObject& Part(const std::string& path) const {
        // A HUD that was never built, one without a view and a wrong path all end in the exception
        // below, which gtest reports as a failure with the path in it. The reference is good only
        // until the next Build or Dispose.
        Engine::SceneObject* hud = Hud && Hud->View() ? &Hud->View()->Object() : nullptr;
        Engine::SceneObject* part = hud ? hud->Find(path) : nullptr;
        if (part == nullptr) throw std::runtime_error("no " + path + " in the HUD");
        return *part;
    }
    // The path must name an object that carries a UiLabel, since the component is dereferenced
    // unchecked. The text is returned as a copy and does not follow later changes.
    std::string Text(const std::string& path) const { return Part(path).GetComponent<Engine::UiLabel>()->Text; }
    // The parameters of the HUD view in a template.
    static nlohmann::ordered_json& ViewParameters(nlohmann::ordered_json& hud) {
        // Looks only at the root object's own components, not at its children. The result refers
        // into the caller's document, so edits through it change that document.
        for (auto& component : hud["components"]) {
            if (component["type"] == "LevelHudView") return component["parameters"];
        }
        throw std::runtime_error("no LevelHudView in the template");
    }

    Engine::ReactiveDictionary<ResourceType, std::int32_t> Amounts;
    Tidewren::Tools::ReactiveTrigger OnLevelLoaded;
    Tidewren::Tools::ReactiveTrigger OnPlayerApproachedShip;
    // Declared last and so destroyed first, before the dictionary and the triggers it was given
    // pointers to.
    std::unique_ptr<Tidewren::LevelHudEntity> Hud;
};

TEST_F(LevelHudTest, NamesTheLevelCountingFromOne) {
    const struct {
        std::int32_t LevelIndex;
        const char* Text;
    } cases[] = {{0, "level 1"}, {4, "level 5"}, {9, "level 10"}};
    // Each case builds a fresh HUD, because the index is handed over at construction. Index 9
    // covers the step to two digits: 9 + 1 gives "level 10".
    for (const auto& c : cases) {
        Build(c.LevelIndex);
        ASSERT_NE(Hud->View(), nullptr);
        EXPECT_EQ(Text("UI/LevelLabel"), c.Text) << "level index " << c.LevelIndex;
    }
}

TEST_F(LevelHudTest, TheLargestLevelIndexIsNamedWithoutWrapping) {
    // The largest 32-bit signed value. Adding one in that type would overflow, so the sum has to
    // be made in a wider one to give 2147483648.
    Build(2147483647);
    ASSERT_NE(Hud->View(), nullptr);
    EXPECT_EQ(Text("UI/LevelLabel"), "level 2147483648");
}

TEST_F(LevelHudTest, IsHiddenUntilTheLevelHasLoadedAndHiddenAgainAtTheShip) {
    Build();
    ASSERT_NE(Hud->View(), nullptr);
    EXPECT_FALSE(Hud->View()->IsShown()) << "the loading screen covers the build";
    // A finished build alone does not show the HUD; the trigger does, with no frame run in
    // between.
    OnLevelLoaded.Invoke();
    EXPECT_TRUE(Hud->View()->IsShown());
    OnPlayerApproachedShip.Invoke();
    EXPECT_FALSE(Hud->View()->IsShown()) << "the level-complete screen takes over";
}

TEST_F(LevelHudTest, ShowsEveryAmountAtOnce) {
    // Set before Build, so these amounts raise no change the HUD could hear: it has to read what
    // the dictionary already holds. Blocks get no entry at all and must still read 0.
    Amounts.Set(ResourceType::Coin, 35);
    Amounts.Set(ResourceType::Crystal, 4);
    Build();
    EXPECT_EQ(Text("UI/Resources/Coins/Amount"), "35") << "what the purse held when the HUD came";
    EXPECT_EQ(Text("UI/Resources/Crystals/Amount"), "4");
    EXPECT_EQ(Text("UI/Resources/Blocks/Amount"), "0") << "none yet";

    // Additions and replacements show in the same frame, before any tween.
    const struct {
        ResourceType Type;
        std::int32_t Amount;
        const char* Path;
    } changes[] = {
        {ResourceType::Block, 12, "UI/Resources/Blocks/Amount"},   {ResourceType::Coin, 7, "UI/Resources/Coins/Amount"},
        {ResourceType::Coin, 1250, "UI/Resources/Coins/Amount"},   {ResourceType::Crystal, 0, "UI/Resources/Crystals/Amount"},
        {ResourceType::Apple, 3, "UI/Resources/Apples/Amount"},    {ResourceType::Orange, 8, "UI/Resources/Oranges/Amount"},
        {ResourceType::Berry, 21, "UI/Resources/Berries/Amount"},  {ResourceType::Pumpkin, 2, "UI/Resources/Pumpkins/Amount"},
    };
    // The rows build on each other: coins go from 35 down to 7 and then up to 1250, so both
    // directions are covered. No frame runs between the change and the check.
    for (const auto& change : changes) {
        Amounts.Set(change.Type, change.Amount);
        EXPECT_EQ(Text(change.Path), std::to_string(change.Amount)) << change.Path;
    }
}

TEST_F(LevelHudTest, AFoodsPanelIsThereOnlyWhileThePlayerHoldsSome) {
    Amounts.Set(ResourceType::Apple, 2);
    // An entry of zero, unlike the oranges and pumpkins, which have no entry. Both must hide the
    // panel.
    Amounts.Set(ResourceType::Berry, 0);
    Build();
    // The check below depends on a panel's parents as well as the panel itself, so the HUD has to
    // be shown first.
    OnLevelLoaded.Invoke();
    const auto shown = [this](const char* panel) { return Part(panel).IsActiveInHierarchy(); };
    EXPECT_TRUE(shown("UI/Resources/Apples"));
    EXPECT_FALSE(shown("UI/Resources/Berries")) << "none held";
    EXPECT_FALSE(shown("UI/Resources/Oranges")) << "never held";
    EXPECT_FALSE(shown("UI/Resources/Pumpkins"));
    EXPECT_TRUE(shown("UI/Resources/Coins")) << "coins, blocks and crystals always show";

    const struct {
        ResourceType Type;
        std::int32_t Amount;
        const char* Panel;
        bool Shown;
    } steps[] = {
        {ResourceType::Orange, 1, "UI/Resources/Oranges", true},    {ResourceType::Apple, 0, "UI/Resources/Apples", false},
        {ResourceType::Apple, 5, "UI/Resources/Apples", true},      {ResourceType::Pumpkin, 4, "UI/Resources/Pumpkins", true},
        {ResourceType::Pumpkin, 0, "UI/Resources/Pumpkins", false}, {ResourceType::Berry, 9, "UI/Resources/Berries", true},
    };
    // Order matters here: apples start at 2, drop to 0 and come back with 5, which shows that a
    // hidden panel can return.
    for (const auto& step : steps) {
        Amounts.Set(step.Type, step.Amount);
        EXPECT_EQ(shown(step.Panel), step.Shown) << step.Panel << " at " << step.Amount;
    }
}

TEST_F(LevelHudTest, AGrowingAmountPulsesOnceAtATime) {
    Build();
    Engine::SceneObject& coins = Part("UI/Resources/Coins/Amount");
    // From no entry to 10 counts as a gain, and the tween must exist before the next frame.
    Amounts.Set(ResourceType::Coin, 10);
    EXPECT_TRUE(Tweens.IsTweening(coins));
    // Six frames make 0.1 s, so the loop steps 60 times a second. Only x and y grow; z stays at 1.
    Loop.RunFrames(6);  // 0.1 s: at the top of the pulse
    EXPECT_NEAR(coins.LocalScale().x, 1.4f, 1e-4f);
    EXPECT_NEAR(coins.LocalScale().y, 1.4f, 1e-4f);
    EXPECT_FLOAT_EQ(coins.LocalScale().z, 1.0f);

    Amounts.Set(ResourceType::Coin, 11);  // 0.1 s into the pulse: it is not started over
    EXPECT_EQ(Text("UI/Resources/Coins/Amount"), "11") << "the text changes all the same";
    Loop.RunFrames(7);  // 0.217 s after the first gain; a restarted pulse would run to 0.3 s
    EXPECT_FALSE(Tweens.IsTweening(coins));
    // Compared exactly: the pulse must end on a scale of one, or small errors would add up over
    // many gains.
    EXPECT_EQ(coins.LocalScale(), glm::vec3(1.0f));

    Amounts.Set(ResourceType::Coin, 12);
    EXPECT_TRUE(Tweens.IsTweening(coins)) << "once it has ended, a gain pulses again";
    // Twelve frames are 0.2 s, enough for a whole pulse from start to end.
    Loop.RunFrames(12);
    EXPECT_EQ(coins.LocalScale(), glm::vec3(1.0f));

    Amounts.Set(ResourceType::Coin, 3);
    EXPECT_FALSE(Tweens.IsTweening(coins)) << "spending does not pulse";
    Amounts.Set(ResourceType::Coin, 3);
    EXPECT_FALSE(Tweens.IsTweening(coins)) << "nor does an unchanged amount";
}

TEST_F(LevelHudTest, PulsesOnlyTheLabelThatGrew) {
    Build();
    Amounts.Set(ResourceType::Block, 5);
    EXPECT_TRUE(Tweens.IsTweening(Part("UI/Resources/Blocks/Amount")));
    EXPECT_FALSE(Tweens.IsTweening(Part("UI/Resources/Coins/Amount")));
    EXPECT_FALSE(Tweens.IsTweening(Part("UI/Resources/Blocks"))) << "the label, not its panel";
}

TEST_F(LevelHudTest, AnimalsAreNotShown) {
    Build();
    // The count is taken after the build and compared later, so tweens already running do not
    // matter.
    const std::size_t tweens = Tweens.ActiveCount();
    for (ResourceType animal : {ResourceType::Cow, ResourceType::Fox, ResourceType::Chicken, ResourceType::Coala}) {
        Amounts.Set(animal, 7);
        // The view is also called directly, so it must ignore animals by itself, even if the
        // entity were to filter them out before.
        Hud->View()->UpdateResourceValue(animal, 0, 9);
    }
    EXPECT_EQ(Tweens.ActiveCount(), tweens) << "no label pulsed";
    for (const char* path : {"UI/Resources/Blocks/Amount", "UI/Resources/Coins/Amount", "UI/Resources/Crystals/Amount",
                             "UI/Resources/Apples/Amount", "UI/Resources/Oranges/Amount",
                             "UI/Resources/Berries/Amount", "UI/Resources/Pumpkins/Amount"}) {
        EXPECT_EQ(Text(path), "0") << path;
    }
    for (const char* panel : {"UI/Resources/Apples", "UI/Resources/Oranges", "UI/Resources/Berries",
                              "UI/Resources/Pumpkins"}) {
        // The HUD has not been shown in this test, so the panel's own flag is asked and not the
        // state it shares with its parents.
        EXPECT_FALSE(Part(panel).IsActiveSelf()) << panel;
    }
}

TEST_F(LevelHudTest, WithoutATemplateTheLevelHasNoHud) {
    const struct {
        const char* Name;
        const char* Reference;
        bool FailLoad;
    } cases[] = {{"no reference", "", false}, {"failed load", "ui/hud.json", true}};
    for (const auto& c : cases) {
        Content.LevelHudPrefabRef.Path = c.Reference;
        // Set before Build, since the template is loaded there. Build also asserts that the start
        // completes, so a failed load must not leave it waiting.
        if (c.FailLoad) Assets->Fail(c.Reference, "unreadable");
        Build();
        EXPECT_EQ(Hud->View(), nullptr) << c.Name;
        EXPECT_EQ(Ui.Object().Find("LevelHud"), nullptr) << c.Name;
        // With no view to update, a changed amount and a trigger must both pass without a crash.
        Amounts.Set(ResourceType::Coin, 3);
        OnLevelLoaded.Invoke();
    }
}

TEST_F(LevelHudTest, DisposingRemovesTheHudAndItsListeners) {
    Build();
    // Checked first, so that the missing object further down proves the removal and not a HUD that
    // never came.
    ASSERT_NE(Ui.Object().Find("LevelHud"), nullptr);
    // The fixture's destructor disposes the same entity once more, so Dispose has to accept a
    // second call.
    Hud->Dispose();
    Loop.RunFrames(1);
    EXPECT_EQ(Ui.Object().Find("LevelHud"), nullptr);
    // The purse and the triggers outlive the level's HUD.
    Amounts.Set(ResourceType::Coin, 99);
    OnLevelLoaded.Invoke();
    OnPlayerApproachedShip.Invoke();
    EXPECT_EQ(Assets->LiveHandles(), 0u);
}

// The resource table's parts are where the shipped HUD puts them, under the
// same parameter names; the HUD takes no other parameters but its own two.
TEST_F(LevelHudTest, TheShippedTemplateNamesEachPartOfTheResourceTable) {
    auto hud = nlohmann::ordered_json::parse(Testing::ShippedFile("ui/hud.json"));
    const nlohmann::ordered_json& parameters = ViewParameters(hud);
    // Counts the parts found in the table, so that the size check at the end can reveal parameters
    // nobody asked for.
    std::size_t parts = 0;
    for (const Tidewren::ResourceKind& kind : Tidewren::ResourceKinds) {
        for (const Tidewren::HudPart& part : {kind.HudAmount, kind.HudPanel}) {
            // A kind may lack an amount label or a panel; such a part needs no parameter.
            if (!part.Exists()) continue;
            ++parts;
            const std::string name(part.Parameter);
            ASSERT_TRUE(parameters.contains(name)) << name;
            EXPECT_EQ(parameters[name], std::string(part.DefaultPath)) << name;
        }
    }
    EXPECT_TRUE(parameters.contains("hud"));
    EXPECT_TRUE(parameters.contains("levelText"));
    // Every table name was found above, so an equal size leaves no room for an unknown parameter.
    // Two parts sharing one name would fail too, being counted twice.
    EXPECT_EQ(parameters.size(), parts + 2);
}

TEST_F(LevelHudTest, EachPartIsWhereTheTemplateSays) {
    // Coins and crystals trade labels, apples and oranges panels.
    auto hud = nlohmann::ordered_json::parse(Testing::ShippedFile("ui/hud.json"));
    // A reference, not a copy: the edits below have to land in hud, which is then dumped as the
    // new template.
    nlohmann::ordered_json& parameters = ViewParameters(hud);
    parameters["coinAmount"] = "UI/Resources/Crystals/Amount";
    parameters["crystalAmount"] = "UI/Resources/Coins/Amount";
    parameters["applePanel"] = "UI/Resources/Oranges";
    parameters["orangePanel"] = "UI/Resources/Apples";
    Assets->AddFile("ui/moved-hud.json", hud.dump());
    Content.LevelHudPrefabRef.Path = "ui/moved-hud.json";
    Build();
    OnLevelLoaded.Invoke();
    // Different amounts for coins and crystals, so a HUD that ignored the parameters and used
    // fixed paths would show 5 and 7 the wrong way round.
    Amounts.Set(ResourceType::Coin, 5);
    Amounts.Set(ResourceType::Crystal, 7);
    Amounts.Set(ResourceType::Apple, 2);
    EXPECT_EQ(Text("UI/Resources/Crystals/Amount"), "5");
    EXPECT_EQ(Text("UI/Resources/Coins/Amount"), "7");
    EXPECT_TRUE(Part("UI/Resources/Oranges").IsActiveInHierarchy()) << "the apples' panel";
    EXPECT_FALSE(Part("UI/Resources/Apples").IsActiveInHierarchy()) << "the oranges' panel: none held";
}

}  // namespace

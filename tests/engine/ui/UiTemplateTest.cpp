/*
 * Builds the JSON screen templates from content/ui into live object trees and checks them as the
 * game's views would use them. The fixture parses a template against a filled component registry
 * and instantiates it under the UI root; the tests then look parts up by path, lay the root out
 * and read the placed rectangles or send touches. Layout has to run before a placement is read or
 * a button is tapped at its centre. The last two tests turn to the parameters themselves: what
 * each value becomes on its component, and which field an error names when a value is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/FloatingJoystick.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateTestSupport.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFollowWorld.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "app/SessionComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

// The members below are built before the constructor body runs, so registration can be handed
// Physics, Tweens and Sprites ready made, and the registry is filled before a test parses its
// first template.
class UiTemplateTest : public Testing::UiFixture {
protected:
    // The screens carry the game's views too: the session's whole list.
    UiTemplateTest() { Heapfield::RegisterSessionComponents(Registry, Physics, Tweens, &Sprites); }

    Engine::SceneObject& Instantiate(const std::string& reference) {
        // The reference serves twice: as the path under the content folder to read, and as the
        // name the parser is given for the source.
        const auto objectTemplate =
            Engine::ParseObjectTemplate(Testing::ReadContentFile(reference), reference, Registry);
        // Parented to the root's object, so that Root.Layout() reaches the new tree and touches
        // sent to the fixture can hit it.
        return Instantiator.Instantiate(objectTemplate, &Root.Object());
    }
    // Builds from text in the test instead of a file. The made-up name "ui/inline.json" matters:
    // the bad parameter test looks for it in the error message.
    Engine::SceneObject& FromText(const std::string& text) {
        return Instantiator.Instantiate(Engine::ParseObjectTemplate(text, "ui/inline.json", Registry), &Root.Object());
    }

    Engine::SpriteLibrary Sprites;
    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    // Rng has to stay above this member, and Registry above the instantiator, since members are
    // built in declaration order and each is passed to the one that follows.
    Engine::TweenRunner Tweens{Scheduler, Rng};
    Engine::ComponentRegistry Registry;
    // The last argument is the place for a physics world; the screens are built without one,
    // although their components are registered with Physics.
    Engine::TemplateInstantiator Instantiator{World, Registry, nullptr};
};

// What the game's views take from each screen template, by path.
struct Expected {
    // Relative to the object the template builds, with names joined by slashes.
    const char* Path;
    enum { Label, Button, Image, Panel, Joystick, Follow } Kind;
};

// Asks the object itself for the component of the given kind. The enum has no name of its own,
// hence the decltype. The switch has no default, so a compiler that warns about unhandled
// enumerators can point at a new kind; until it gets a case here it counts as missing.
bool Has(const Engine::SceneObject& object, decltype(Expected::Kind) kind) {
    switch (kind) {
        case Expected::Label: return object.GetComponent<Engine::UiLabel>() != nullptr;
        case Expected::Button: return object.GetComponent<Engine::UiButton>() != nullptr;
        case Expected::Image: return object.GetComponent<Engine::UiImage>() != nullptr;
        case Expected::Panel: return object.GetComponent<Engine::UiPanel>() != nullptr;
        case Expected::Joystick: return object.GetComponent<Engine::FloatingJoystick>() != nullptr;
        case Expected::Follow: return object.GetComponent<Engine::UiFollowWorld>() != nullptr;
    }
    return false;
}

// Builds each screen, looks its listed parts up and then checks that it fits the portrait screen.
// Messages carry the reference and the path, because one test body covers all the screens.
TEST_F(UiTemplateTest, EveryScreenTemplateBuildsWithThePartsItsViewNeeds) {
    struct Screen {
        const char* Reference;
        std::vector<Expected> Parts;
    };
    // Renaming or moving an object in a template breaks its row here. Only the listed parts are
    // checked, so a template is free to hold more than these.
    const Screen screens[] = {
        {"ui/input_reader.json", {{"", Expected::Joystick}}},
        {"ui/hud.json",
         {{"UI/LevelLabel", Expected::Label}, {"UI/Resources/Blocks/Amount", Expected::Label},
          {"UI/Resources/Coins/Amount", Expected::Label}, {"UI/Resources/Crystals/Amount", Expected::Label},
          {"UI/Resources/Apples/Amount", Expected::Label}, {"UI/Resources/Oranges/Amount", Expected::Label},
          {"UI/Resources/Berries/Amount", Expected::Label}, {"UI/Resources/Pumpkins/Amount", Expected::Label},
          {"UI/Resources/Apples/Icon", Expected::Image}, {"UI/Resources/Apples", Expected::Panel},
          {"UI/Resources/Oranges", Expected::Panel}, {"UI/Resources/Berries", Expected::Panel},
          {"UI/Resources/Pumpkins", Expected::Panel}}},
        {"ui/level_complete.json",
         {{"Screen", Expected::Panel}, {"Screen/NextLevelButton", Expected::Button},
          {"Screen/NextLevelIcon", Expected::Image}, {"Screen/NextLevelText", Expected::Label}}},
        {"ui/loading_screen.json", {{"Screen", Expected::Panel}, {"Screen/Title", Expected::Label}}},
        {"ui/chest_popup.json",
         {{"Popup", Expected::Panel}, {"Popup/Window/ShowAdButton", Expected::Button},
          {"Popup/Window/RefuseButton", Expected::Button}, {"Popup/Window/CoinIcon", Expected::Image},
          {"Popup/Window/LoadingIcon", Expected::Panel},
          {"Popup/Window/ShowAdButton/RewardedValueText", Expected::Label},
          {"Popup/Window/RefuseButton/BaseValueText", Expected::Label}}},
        {"ui/offer_popup.json",
         {{"", Expected::Follow}, {"Body/Button", Expected::Button}, {"Body/Text", Expected::Label},
          {"Body/ResourceIcon", Expected::Image}, {"Body/LoadingIcon", Expected::Panel}}},
        {"ui/goal_pointer.json",
         {{"Pointer/Arrow", Expected::Image}, {"Pointer/Ring", Expected::Panel}, {"Pointer/Badge", Expected::Panel},
          {"Pointer/Badge/Icon", Expected::Image}}},
        {"ui/settings_panel.json",
         {{"SettingsButton", Expected::Button}, {"Panel", Expected::Panel}, {"Panel/SoundSwitch", Expected::Button},
          {"Panel/SoundSwitch/On", Expected::Label}, {"Panel/SoundSwitch/Off", Expected::Label},
          {"Panel/HapticsSwitch", Expected::Button}, {"Panel/HapticsSwitch/On", Expected::Label},
          {"Panel/HapticsSwitch/Off", Expected::Label}, {"Panel/SettingsCloseButton", Expected::Button}}},
    };
    // Counts the .json files directly in the folder; subfolders are not entered. With the eight
    // rows above, a ninth template fails the comparison until it gets a row of its own.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(HEAPFIELD_SOURCE_DIR) / "content/ui")) {
        files += entry.path().extension() == ".json" ? 1 : 0;
    }
    EXPECT_EQ(files, std::size(screens)) << "every UI template is checked here";

    for (const Screen& screen : screens) {
        Engine::SceneObject& built = Instantiate(screen.Reference);
        for (const Expected& part : screen.Parts) {
            // A path with no characters stands for the built object itself; others are searched
            // for below it.
            const Engine::SceneObject* object = *part.Path ? built.Find(part.Path) : &built;
            // An ASSERT, because the next line dereferences the pointer. It ends the whole test,
            // so later screens go unchecked until the missing part is back.
            ASSERT_NE(object, nullptr) << screen.Reference << ": " << part.Path;
            EXPECT_TRUE(Has(*object, part.Kind)) << screen.Reference << ": " << part.Path;
        }
        // Laid out on the portrait screen, everything shown stays on it
        // (the offer popup is placed by its follower, not by its anchors).
        Root.Layout();
        if (std::string(screen.Reference) != "ui/offer_popup.json") {
            std::vector<Engine::RectTransform*> rects;
            built.GetComponentsInChildren(rects);
            for (const auto* rect : rects) {
                const Engine::UiRect on = rect->Placement().Screen;
                // The test sets no screen size and so relies on the fixture starting at 540 x 960.
                // The limits are inclusive: the HUD's resource table, which spans x from 0 to 540,
                // just passes.
                EXPECT_TRUE(on.Min.x >= 0 && on.Min.y >= 0 && on.Max.x <= 540 && on.Max.y <= 960)
                    << screen.Reference << ": " << rect->Object().Name() << " leaves the screen";
            }
        }
        // Taken away before the next screen is built, so that the screens do not pile up under the
        // shared root.
        built.Destroy();
    }
}

// The HUD on a portrait phone and on the same phone turned: the level's name
// and the resource table keep their size and their distance from the top,
// and stand in the middle of the wider screen as they do in portrait.
TEST_F(UiTemplateTest, TheHudStandsInTheMiddleOfAPortraitAndALandscapeScreen) {
    Engine::SceneObject& hud = Instantiate("ui/hud.json");
    // The food panels show while the player holds food.
    for (const char* food : {"Apples", "Oranges", "Berries", "Pumpkins"}) {
        hud.Find(std::string("UI/Resources/") + food)->SetActive(true);
    }
    // Each landscape rectangle is the portrait one moved right by (960 - 540) / 2 = 210 with y
    // untouched: the coins panel goes from 190..350 to 400..560 and stays 160 wide. Change a
    // layout in the template and both columns have to follow.
    const struct {
        const char* Path;
        Engine::UiRect Portrait;   // on 540 x 960
        Engine::UiRect Landscape;  // on 960 x 540
    } cases[] = {
        {"UI/LevelLabel", {{170, 18}, {370, 78}}, {{380, 18}, {580, 78}}},
        {"UI/Resources", {{0, 92}, {540, 222}}, {{210, 92}, {750, 222}}},
        {"UI/Resources/Blocks", {{20, 92}, {180, 150}}, {{230, 92}, {390, 150}}},
        {"UI/Resources/Coins", {{190, 92}, {350, 150}}, {{400, 92}, {560, 150}}},
        {"UI/Resources/Crystals", {{360, 92}, {520, 150}}, {{570, 92}, {730, 150}}},
        {"UI/Resources/Apples", {{19, 162}, {137, 214}}, {{229, 162}, {347, 214}}},
        {"UI/Resources/Pumpkins", {{403, 162}, {521, 214}}, {{613, 162}, {731, 214}}},
        {"UI/Resources/Coins/Icon", {{198, 99}, {242, 143}}, {{408, 99}, {452, 143}}},
    };
    // The same HUD object goes through both sizes, so the second pass also shows that a new screen
    // size is taken up without building the screen again.
    for (const bool landscape : {false, true}) {
        Root.SetScreenSize(landscape ? glm::vec2(960, 540) : glm::vec2(540, 960));
        Root.Layout();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Path) + (landscape ? " in landscape" : " in portrait"));
            const Engine::UiRect expected = landscape ? c.Landscape : c.Portrait;
            const Engine::UiRect on = ScreenOf(*hud.Find(c.Path));
            EXPECT_NEAR(on.Min.x, expected.Min.x, 0.01f);
            EXPECT_NEAR(on.Min.y, expected.Min.y, 0.01f);
            EXPECT_NEAR(on.Max.x, expected.Max.x, 0.01f);
            EXPECT_NEAR(on.Max.y, expected.Max.y, 0.01f);
        }
    }
}

// A phone turned to landscape gets a wider canvas (960 x 540 canvas units):
// every screen keeps its parts in the middle, each part's centre moving right
// by half the width gained, whatever stretches with the screen.
TEST_F(UiTemplateTest, EveryScreenKeepsItsPartsInTheMiddleInLandscape) {
    for (const char* reference : {"ui/hud.json", "ui/level_complete.json", "ui/loading_screen.json",
                                  "ui/chest_popup.json", "ui/input_reader.json"}) {
        Engine::SceneObject& built = Instantiate(reference);
        std::vector<Engine::RectTransform*> rects;
        // The true brings in inactive objects as well, and the next line shows them all, so parts
        // that start hidden are measured too.
        built.GetComponentsInChildren(rects, true);
        for (Engine::RectTransform* rect : rects) rect->Object().SetActive(true);
        // Set for every screen, since the pass before left the root in landscape.
        Root.SetScreenSize({540, 960});
        Root.Layout();
        std::vector<float> portrait;
        // Stored in the order of rects, so that portrait[i] and rects[i] speak of the same part
        // below.
        for (const auto* rect : rects) portrait.push_back(rect->Placement().Screen.Center().x);
        Root.SetScreenSize({960, 540});
        Root.Layout();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // 210 is half of 960 - 540. A part that stretches from 0..540 to 0..960 moves its
            // centre from 270 to 480, and one of fixed width, such as 20..180 becoming 230..390,
            // from 100 to 310. The same sum therefore holds for both sorts.
            EXPECT_NEAR(rects[i]->Placement().Screen.Center().x, portrait[i] + 210.0f, 0.01f)
                << reference << ": " << rects[i]->Object().Name();
        }
        built.Destroy();
    }
}

TEST_F(UiTemplateTest, TheChestPopupsButtonsClickAndItsBackgroundSwallowsTaps) {
    Engine::SceneObject& popup = Instantiate("ui/chest_popup.json");
    auto* showAd = popup.Find("Popup/Window/ShowAdButton")->GetComponent<Engine::UiButton>();
    auto* refuse = popup.Find("Popup/Window/RefuseButton")->GetComponent<Engine::UiButton>();
    // The tap points below come from the placements, which are only right after a layout.
    Root.Layout();
    Tap(showAd->Object().GetComponent<Engine::RectTransform>()->Placement().Screen.Center());
    Tap(refuse->Object().GetComponent<Engine::RectTransform>()->Placement().Screen.Center());
    // A second tap on this button alone makes the expected counts differ, 1 and 2, so a tap that
    // went to the wrong button would show.
    Tap(refuse->Object().GetComponent<Engine::RectTransform>()->Placement().Screen.Center());
    EXPECT_EQ(showAd->ClickCount(), 1u);
    EXPECT_EQ(refuse->ClickCount(), 2u);

    // The joystick, though created later and so drawn over the popup, does
    // not get touches on the popup's dimmed background.
    auto* stick = Instantiate("ui/input_reader.json").GetComponent<Engine::FloatingJoystick>();
    // Pressed near the corner, away from the buttons, and dragged 100 to the right, enough to move
    // the stick if the touch reached it.
    Send({Down({40, 40}), Move({140, 40})});
    EXPECT_FALSE(stick->IsTouched());
    // Ends the blocked touch while the popup is still open, so that the stick is judged on a fresh
    // press after closing and not on the rest of this one.
    Send({Up({140, 40})});
    popup.SetActive(false);
    Send({Down({40, 40}), Move({140, 40})});
    EXPECT_TRUE(stick->IsTouched()) << "once the popup is closed the stick takes the screen";
    // The drag is purely horizontal, so nearly all of the direction lies in x.
    EXPECT_GT(stick->Direction().x, 0.9f);
}

TEST_F(UiTemplateTest, ParametersFillTheComponents) {
    // Has to come before the template is built, since the image's native size is taken from the
    // sprite. The 5 and the 64 x 32 are read back below as texture and size.
    Sprites.Add("icons/apple", {5, {64, 32}});
    Engine::SceneObject& built = FromText(R"({ "name": "Row", "position": [12, 34, 0], "components": [
        { "type": "Panel", "parameters": { "color": "#11223380", "radius": 9 } },
        { "type": "RectTransform", "parameters": { "anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "pivot": [0, 1], "size": [-8, 4] } },
        { "type": "Label", "parameters": { "text": "Get 5 coins", "fontSize": 28, "align": "left", "color": "#FFFFFF" } },
        { "type": "Button", "parameters": { "interactable": false } } ],
      "children": [ { "name": "Icon", "components": [
        { "type": "RectTransform", "parameters": { "anchor": [1, 0] } },
        { "type": "Image", "parameters": { "sprite": "icons/apple", "nativeSize": true, "color": "#FF0000" } } ] } ] })");
    // One belongs to Row and one to Icon. In Row the Panel is listed before the RectTransform, so
    // a third would mean that the two had not shared a rectangle.
    std::vector<Engine::RectTransform*> rects;
    built.GetComponentsInChildren(rects);
    ASSERT_EQ(rects.size(), 2u) << "one rectangle per object, whichever component came first";
    const auto& rect = *built.GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect.AnchorMin, glm::vec2(0, 0.25f));
    EXPECT_EQ(rect.AnchorMax, glm::vec2(1, 0.75f));
    EXPECT_EQ(rect.Pivot, glm::vec2(0, 1));
    EXPECT_EQ(rect.Size, glm::vec2(-8, 4));
    // Comes from "position": [12, 34, 0] with the z dropped. RectTransform takes no offset
    // parameter of its own; the next test checks that it is refused.
    EXPECT_EQ(rect.Offset(), glm::vec2(12, 34)) << "the object's position is the offset";
    const auto& panel = *built.GetComponent<Engine::UiPanel>();
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502. A colour of
    // six digits gets full alpha, as the icon's red shows.
    EXPECT_NEAR(panel.Color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(panel.CornerRadius, 9.0f);
    const auto& label = *built.GetComponent<Engine::UiLabel>();
    EXPECT_EQ(label.Text, "Get 5 coins");
    EXPECT_EQ(label.Align, Engine::TextAlign::Left);
    EXPECT_FALSE(built.GetComponent<Engine::UiButton>()->Interactable);
    const auto& icon = *built.Find("Icon");
    // The icon's RectTransform gives only an anchor, so this size can only have come from the
    // sprite.
    EXPECT_EQ(icon.GetComponent<Engine::RectTransform>()->Size, glm::vec2(64, 32)) << "native size";
    EXPECT_EQ(icon.GetComponent<Engine::UiImage>()->CurrentSprite().Texture, 5u);
    EXPECT_EQ(icon.GetComponent<Engine::UiImage>()->Color, glm::vec4(1, 0, 0, 1));
}

TEST_F(UiTemplateTest, BadParametersNameTheirField) {
    struct Case {
        const char* Type;
        const char* Parameters;
        const char* Field;
    };
    // Each row is well-formed JSON that breaks a rule of its component. Where two fields clash,
    // the row fixes which one is blamed: anchor when it stands beside anchorMin, and anchorMax
    // when 0.4 lies below an anchorMin of 0.6. Zero is refused for fontSize and range, so their
    // lower limit is exclusive.
    const Case cases[] = {
        {"RectTransform", R"({"anchor": [0.5, 0.5], "anchorMin": [0, 0]})", "anchor"},
        {"RectTransform", R"({"anchorMin": [0, 1.5]})", "anchorMin"},
        {"RectTransform", R"({"anchorMin": [0.6, 0], "anchorMax": [0.4, 1]})", "anchorMax"},
        {"RectTransform", R"({"size": [10]})", "size"},
        {"RectTransform", R"({"offset": [1, 2]})", "offset"},
        {"Panel", R"({"radius": -1})", "radius"},
        {"Panel", R"({"color": "red"})", "color"},
        {"Panel", R"({"color": "#12345"})", "color"},
        {"Label", R"({"align": "middle"})", "align"},
        {"Label", R"({"fontSize": 0})", "fontSize"},
        {"Label", R"({"text": 5})", "text"},
        {"Image", R"({"nativeSize": true})", "nativeSize"},
        {"Image", R"({"sprite": 3})", "sprite"},
        {"Button", R"({"interactable": "yes"})", "interactable"},
        {"InputBlocker", R"({"modal": true})", "modal"},
        {"FloatingJoystick", R"({"deadZone": 1.5})", "deadZone"},
        {"FloatingJoystick", R"({"range": 0})", "range"},
        {"FloatingJoystick", R"({"axes": "diagonal"})", "axes"},
        {"FollowWorld", R"({"offset": [0, 1]})", "offset"},
    };
    for (const Case& c : cases) {
        try {
            // Validation alone is expected to throw, with no object built. If it returns, the
            // failure is recorded and the loop goes on; an exception of another type is not caught
            // here and fails the test.
            Registry.Validate(c.Type, nlohmann::ordered_json::parse(c.Parameters));
            ADD_FAILURE() << c.Type << " accepted " << c.Parameters;
        } catch (const Engine::ComponentParameterError& error) {
            EXPECT_EQ(error.Field(), c.Field) << c.Type << " " << c.Parameters << ": " << error.what();
        }
    }
    // The template reader reports them with the file and the place.
    try {
        FromText(R"({ "name": "Bad", "components": [ { "type": "Panel", "parameters": { "radius": -1 } } ] })");
        ADD_FAILURE() << "a bad template was read";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("ui/inline.json"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("radius"), std::string::npos) << error.what();
    }
}

}  // namespace

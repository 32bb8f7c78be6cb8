/*
 * Runs component parameters, written as JSON text, through the registry's validation and checks
 * the answer the content checker would show. Two tables feed the same path: each row goes through
 * Refusal, which turns a thrown ComponentParameterError into one line of text and a normal return
 * into an empty string. The first test expects an exact line for each row, the second expects the
 * empty one. The tables lean on each other, so a changed range or parameter name can need new rows
 * in both.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/CaptureLog.h"
#include "content/ContentFolderSupport.h"

namespace {

// What the content checker shows for a refused parameter: the field, then
// why. Empty when the parameters were taken.
std::string Refusal(const Engine::ComponentRegistry& registry, const char* type, const char* parameters) {
    // Parsing happens inside the try, but only ComponentParameterError is caught. A row with
    // malformed JSON therefore fails its test with the parser's own exception and cannot pass for
    // a refusal.
    try {
        registry.Validate(type, nlohmann::ordered_json::parse(parameters));
    } catch (const Engine::ComponentParameterError& error) {
        // The field and the reason are kept apart in the error and joined here: Field "radius" and
        // reason "expected a number of at least 0" become "radius: expected a number of at least
        // 0".
        return error.Field() + ": " + error.what();
    }
    // Reached only when Validate returned normally. A refusal holds at least the ": " between its
    // parts, so an empty string cannot be mistaken for one.
    return {};
}

// Content authors read these words in the checker's report: one bad
// parameter of each kind, for every component that takes parameters.
TEST(SessionComponentsTest, EachBadParameterIsRefusedInWordsOfItsOwn) {
    struct Case {
        const char* Type;
        const char* Parameters;
        // Compared with the std::string from Refusal, so the contents are matched and not the
        // pointers.
        const char* Refusal;
    };
    // The field named in a refusal is not always one the row writes: distance without angle is
    // refused at angle, and angle without distance at distance. When two values clash, the upper
    // one is named: near 5 with far 2 is refused at far, and anchorMin x 0.6 with anchorMax x 0.4
    // at anchorMax, though their y values are in order. The wording differs by component too, as
    // an unknown name is an "unknown parameter" for Panel but "is not a parameter of" for
    // LevelHudView.
    const Case cases[] = {
        {"RectTransform", R"({"offset": [1, 2]})", "offset: unknown parameter"},
        {"RectTransform", R"({"anchor": [0.5, 0.5], "anchorMax": [1, 1]})",
         "anchor: give either anchor or anchorMin and anchorMax"},
        {"RectTransform", R"({"anchor": [0.5, 2]})", "anchor: expected [x, y] with both from 0 to 1"},
        {"RectTransform", R"({"anchorMin": [0.6, 0], "anchorMax": [0.4, 1]})",
         "anchorMax: expected at least anchorMin on both axes"},
        {"RectTransform", R"({"pivot": "middle"})", "pivot: expected [x, y]"},
        {"RectTransform", R"({"size": [10, "wide"]})", "size: expected a number"},
        {"Panel", R"({"radius": -1})", "radius: expected a number of at least 0"},
        {"Panel", R"({"color": "#12345"})", "color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"Label", R"({"align": "middle"})", "align: expected one of left, center, right"},
        {"Label", R"({"fontSize": 0})", "fontSize: expected a positive number"},
        {"Label", R"({"text": 5})", "text: expected a string"},
        {"Image", R"({"nativeSize": true})", "nativeSize: needs a sprite"},
        {"Image", R"({"nativeSize": "yes"})", "nativeSize: expected true or false"},
        {"Button", R"({"enabled": true})", "enabled: unknown parameter"},
        {"InputBlocker", R"({"modal": true})", "modal: unknown parameter"},
        {"FloatingJoystick", R"({"deadZone": 1.5})", "deadZone: expected a number from 0.000000 to 1.000000"},
        {"FloatingJoystick", R"({"axes": "diagonal"})", "axes: expected one of both, horizontal, vertical"},
        {"FloatingJoystick", R"({"knobColor": 3})", "knobColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"FollowWorld", R"({"offset": [0, 1]})", "offset: expected [x, y, z]"},
        {"WorldLabel", R"({"alpha": 2})", "alpha: expected a number from 0.000000 to 1.000000"},
        {"WorldLabel", R"({"size": 2})", "size: unknown parameter"},
        {"Opacity", R"({"alpha": "half"})", "alpha: expected a number"},
        {"Camera", R"({"fieldOfView": 0})", "fieldOfView: expected a number from 1.000000 to 179.000000"},
        {"Camera", R"({"near": 5, "far": 2})", "far: expected more than near"},
        {"Camera", R"({"zoom": 2})", "zoom: unknown parameter"},
        {"FollowCamera", R"({"offset": [0, 5, -5], "distance": 4})", "offset: give either offset or distance and angle"},
        {"FollowCamera", R"({"distance": 4})", "angle: distance and angle go together"},
        {"FollowCamera", R"({"angle": [30, 0]})", "distance: distance and angle go together"},
        {"FollowCamera", R"({"damping": -1})", "damping: expected a number of at least 0"},
        {"CrystalView", R"({"pickupEffect": 3})", "pickupEffect: expected a string"},
        {"CrystalView", R"({"effect": "Sparkle"})", "effect: unknown parameter"},
        {"FarmView", R"({"areaWidth": 3})", "areaWidth: unknown parameter"},
        {"FarmView", R"({"crystalAreaXmin": 4, "crystalAreaXmax": 3})",
         "crystalAreaXmax: must not be below crystalAreaXmin"},
        {"FarmView", R"({"areaCenterX": "left"})", "areaCenterX: expected a number"},
        {"HeapView", R"({"animalPosition": 3})", "animalPosition: expected a string"},
        {"ShipView", R"({"hull": "Hull"})", "hull: unknown parameter"},
        {"ShipView", R"({"riseSeconds": 6})", "riseSeconds: expected a number from 0.000000 to 5.000000"},
        {"ShipView", R"({"riseDepth": -1})", "riseDepth: expected a number from 0.000000 to 20.000000"},
        {"CameraView", R"({"revealZoom": 0})", "revealZoom: expected a number from 0.250000 to 4.000000"},
        {"CameraView", R"({"revealHold": "long"})", "revealHold: expected a number"},
        {"CameraView", R"({"target": "Player"})", "target: unknown parameter"},
        {"ZoneView", R"({"coinsText": null})", "coinsText: expected a string"},
        {"InteractivePlane", R"({"planeView": 3})", "planeView: has a value it cannot take"},
        {"InteractivePlane", R"({"increaseKoef": 0})", "increaseKoef: has a value it cannot take"},
        {"InteractivePlane", R"({"increasingTime": "slow"})", "increasingTime: has a value it cannot take"},
        {"InteractivePlane", R"({"ease": "Wobble"})", "ease: has a value it cannot take"},
        {"InteractivePlane", R"({"plane": "Plane"})", "plane: is not a parameter of InteractivePlane"},
        {"LevelHudView", R"({"applePanel": 3})", "applePanel: expected a child path"},
        {"LevelHudView", R"({"melonAmount": "UI/Melons"})", "melonAmount: is not a parameter of LevelHudView"},
        {"LevelCompleteScreenView", R"({"nextLevelText": true})", "nextLevelText: expected a child path"},
        {"LevelCompleteScreenView", R"({"title": "Title"})", "title: is not a parameter of LevelCompleteScreenView"},
        {"LoadingScreenView", R"({"hint": 1})", "hint: expected a child path"},
        {"LoadingScreenView", R"({"spinner": "Spinner"})", "spinner: is not a parameter of LoadingScreenView"},
    };
    // Declared before the components that are built with it, so it is destroyed after them.
    Engine::CaptureLog log;
    Testing::SessionComponents components(log);
    for (const Case& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the streamed type and JSON tell
        // which row it was.
        EXPECT_EQ(Refusal(components.Registry, c.Type, c.Parameters), c.Refusal) << c.Type << " " << c.Parameters;
    }
}

// The same names with good values pass, so each refusal above is about the
// one thing wrong with it.
TEST(SessionComponentsTest, GoodValuesOfTheSameParametersAreTaken) {
    struct Case {
        const char* Type;
        const char* Parameters;
    };
    // Many values sit right on a limit to show that the limit itself is allowed: radius 0,
    // deadZone 1, fieldOfView 179, riseSeconds 5, revealZoom 4. crystalAreaXmin and
    // crystalAreaXmax may both be 3, since only a maximum below the minimum is refused. Other rows
    // supply what a refused row lacked, such as a sprite beside nativeSize, or distance together
    // with angle.
    const Case cases[] = {
        {"RectTransform", R"({"anchor": [0.5, 1], "pivot": [0, 0], "size": [10, 20]})"},
        {"RectTransform", R"({"anchorMin": [0.4, 0], "anchorMax": [0.6, 1]})"},
        {"Panel", R"({"radius": 0, "color": "#123456"})"},
        {"Label", R"({"align": "right", "fontSize": 12, "text": "5"})"},
        {"Image", R"({"sprite": "coin", "nativeSize": true})"},
        {"FloatingJoystick", R"({"deadZone": 1, "axes": "vertical", "knobColor": "#FFFFFF80"})"},
        {"FollowWorld", R"({"offset": [0, 1, 0]})"},
        {"WorldLabel", R"({"alpha": 0.5})"},
        {"Opacity", R"({"alpha": 0})"},
        {"Camera", R"({"fieldOfView": 179, "near": 1, "far": 2})"},
        {"FollowCamera", R"({"distance": 4, "angle": [30, 0], "damping": 0})"},
        {"CrystalView", R"({"pickupEffect": "Sparkle"})"},
        {"FarmView", R"({"crystalAreaXmin": 3, "crystalAreaXmax": 3, "areaCenterX": -1})"},
        {"HeapView", R"({"animalPosition": "Top"})"},
        {"ShipView", R"({"view": "Hull"})"},
        {"ShipView", R"({"riseDepth": 0, "riseSeconds": 5, "riseDelay": 0})"},
        {"CameraView", R"({"revealGlide": 0, "revealHold": 5, "revealReturn": 1, "revealZoom": 4})"},
        {"ZoneView", R"({"coinsText": "Coins"})"},
        {"InteractivePlane", R"({"planeView": "Plane", "increaseKoef": 1.2, "increasingTime": 0.3, "ease": "OutBack"})"},
        {"LevelHudView", R"({"applePanel": "UI/Apples", "blockAmount": "UI/Blocks"})"},
        {"LevelCompleteScreenView", R"({"nextLevelText": "Text"})"},
        {"LoadingScreenView", R"({"hint": "Hint"})"},
    };
    Engine::CaptureLog log;
    Testing::SessionComponents components(log);
    for (const Case& c : cases) {
        // When a good row is refused, the failure output holds the refusal itself, so it names the
        // field and the reason.
        EXPECT_EQ(Refusal(components.Registry, c.Type, c.Parameters), "") << c.Type << " " << c.Parameters;
    }
}

}  // namespace

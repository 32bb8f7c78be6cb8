/*
 * Checks InputRoutes, which can take the joystick over, report its direction, and hear or cause
 * button clicks by name. An override replaces what the finger and keys say without stopping them
 * from being followed, so lifting it brings the current input back. Clicks pass both ways: OnClick
 * listeners get the name of a routed button that was clicked, and ClickButton searches the UI for
 * a button to click. Joysticks and buttons made without the routes take no part in this.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/RoutedUiFixture.h"
#include "engine/render/DrawList2D.h"

namespace {

// == treats -0.0f and 0.0f as equal; comparing the bit patterns does not.
bool SameBits(glm::vec2 a, glm::vec2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

class InputRoutesTest : public Testing::RoutedUiFixture {};

TEST_F(InputRoutesTest, TheOverrideBeatsTouchAndKeysUntilItIsLifted) {
    Engine::FloatingJoystick& stick = AddStick();
    Script.PointerDown(1, {200, 700}).PointerMove(2, {250, 700}).KeyDown(2, "D");
    Loop.RunFrames(2);
    EXPECT_EQ(stick.Direction(), glm::vec2(0.5f, 0.0f)) << "the finger steers";

    Routes.SetStickOverride(glm::vec2(-0.3f, 0.4f));
    // Takes effect at once: no frame has run since the override was set.
    EXPECT_EQ(stick.Direction(), glm::vec2(-0.3f, 0.4f));
    EXPECT_EQ(Routes.StickDirection(), glm::vec2(-0.3f, 0.4f));
    EXPECT_FALSE(stick.IsTouched()) << "an overridden stick is not the finger's";
    // The finger is still followed underneath the override. This move ends 100 above the origin
    // (200, 700), which is why the stick reads (0, 1) as soon as the override is lifted.
    Script.PointerMove(3, {200, 600});
    Loop.RunFrames(1);
    EXPECT_EQ(stick.Direction(), glm::vec2(-0.3f, 0.4f)) << "moving the finger changes nothing";

    Routes.SetStickOverride(glm::vec2(0.0f));
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f)) << "a zero override holds the stick still";

    // An empty optional lifts the override, whereas the zero vector above is an override like any
    // other and keeps the finger and keys out.
    Routes.SetStickOverride(std::nullopt);
    EXPECT_TRUE(stick.IsTouched());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f, 1.0f)) << "the finger that stayed down steers again";
    Script.PointerUp(4, {200, 600});
    Loop.RunFrames(1);
    EXPECT_EQ(stick.Direction(), glm::vec2(1.0f, 0.0f)) << "then the held key";
}

TEST_F(InputRoutesTest, TheOverrideIsCutToUnitLengthAndKeepsUnitVectorsBitForBit) {
    Engine::FloatingJoystick& stick = AddStick();
    // Normalised, its length in floats is a hair above 1.
    const glm::vec2 unit = glm::normalize(glm::vec2(0.65f, 0.7f));
    // Guards the test's own premise: if rounding put the length at 1 or less, the case would no
    // longer show that such a vector is left alone.
    ASSERT_GT(glm::length(unit), 1.0f) << "the case needs a length just above 1";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* Name;
        glm::vec2 Set;
        glm::vec2 Expected;
    };
    // (3, -4) has length 5 and is divided by it, giving (0.6, -0.8). One component that is not
    // finite turns the whole vector into zero, the good component included.
    const Case cases[] = {
        {"inside", {0.25f, -0.5f}, {0.25f, -0.5f}},
        {"too long", {3.0f, -4.0f}, {0.6f, -0.8f}},
        {"already of unit length", unit, unit},
        {"a negative zero", {-0.0f, 1.0f}, {-0.0f, 1.0f}},
        {"not a number", {nan, 0.5f}, {0.0f, 0.0f}},
        {"infinite", {0.5f, -inf}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Routes.SetStickOverride(c.Set);
        // A vector that is not finite still counts as an override, one that holds the stick at
        // zero; it does not lift it.
        ASSERT_TRUE(Routes.StickOverride()) << c.Name;
        EXPECT_LT(glm::length(*Routes.StickOverride() - c.Expected), 1e-6f) << c.Name;
        EXPECT_LE(glm::length(stick.Direction()), 1.0f + 1e-5f) << c.Name;
        // Only values that should pass through unchanged get the bit check. The NaN case skips it
        // because NaN never equals anything, and the cut and infinite ones because they differ
        // from what was set.
        if (c.Set == c.Expected) {
            EXPECT_TRUE(SameBits(stick.Direction(), c.Set)) << c.Name << ": unchanged bits";
        }
    }
}

TEST_F(InputRoutesTest, AnAxisSettingAppliesToTheOverride) {
    Engine::FloatingJoystick& stick = AddStick();
    Engine::JoystickSettings settings = stick.Settings();
    settings.Axes = Engine::JoystickAxes::Vertical;
    stick.SetSettings(settings);
    Routes.SetStickOverride(glm::vec2(0.6f, -0.8f));
    // The horizontal part is dropped and the rest is not stretched back to length 1.
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f, -0.8f));
}

TEST_F(InputRoutesTest, AJoystickMadeWithoutRoutesIsNotOverridden) {
    Engine::SceneObject& area = Fill("Alone");
    auto& alone = area.AddComponent<Engine::FloatingJoystick>();
    Routes.SetStickOverride(glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(alone.Direction(), glm::vec2(0.0f));
    EXPECT_EQ(Routes.LiveJoystickCount(), 0u);
    EXPECT_EQ(Routes.StickDirection(), glm::vec2(0.0f)) << "no live joystick of the routes: zero";
}

TEST_F(InputRoutesTest, StickDirectionReadsTheJoystickLiveTheLongest) {
    Engine::FloatingJoystick& first = AddStick("First");
    Engine::FloatingJoystick& second = AddStick("Second");
    // Both sticks fill the same area, so the touch goes to the one on top. First stays at zero,
    // which lets the checks tell which of the two the routes read.
    Script.PointerDown(1, {200, 700}).PointerMove(1, {250, 700});  // the top one, Second, takes the touch
    Loop.RunFrames(1);
    EXPECT_EQ(Routes.LiveJoystickCount(), 2u);
    EXPECT_EQ(Routes.StickDirection(), first.Direction());
    EXPECT_EQ(Routes.StickDirection(), glm::vec2(0.0f));

    first.Object().SetActive(false);
    EXPECT_EQ(Routes.LiveJoystickCount(), 1u);
    EXPECT_EQ(Routes.StickDirection(), glm::vec2(0.5f, 0.0f)) << "Second is the only one left";

    // Coming back puts First at the end of the order; it does not regain its earlier place.
    first.Object().SetActive(true);
    EXPECT_EQ(Routes.StickDirection(), glm::vec2(0.5f, 0.0f)) << "live again, First now comes after Second";

    second.Object().Destroy();
    EXPECT_EQ(Routes.LiveJoystickCount(), 1u);
    EXPECT_EQ(Routes.StickDirection(), first.Direction());
    // Disabling the component takes it off the live list just as deactivating its object does.
    first.SetEnabled(false);
    EXPECT_EQ(Routes.LiveJoystickCount(), 0u);
    EXPECT_EQ(Routes.StickDirection(), glm::vec2(0.0f));
}

TEST_F(InputRoutesTest, AnOverriddenStickIsDrawnRestingInTheLowerMiddleOfItsArea) {
    AddStick();  // (0, 480)-(540, 960), range 100, base 180, knob 80
    Script.PointerDown(1, {100, 600}).PointerMove(1, {150, 600});
    Loop.RunFrames(1);
    Routes.SetStickOverride(glm::vec2(0.0f));
    Engine::DrawList2D list;
    Root.Draw(list);
    EXPECT_TRUE(list.Items().empty()) << "a still override shows nothing, not the finger's stick";

    // The finger is still down at (150, 600), yet the stick must be drawn from the override alone.
    Routes.SetStickOverride(glm::vec2(0.5f, 0.5f));
    Root.Draw(list);
    ASSERT_EQ(list.Items().size(), 2u);
    const auto centre = [&](std::size_t i) { return (list.Items()[i].Min + list.Items()[i].Max) * 0.5f; };
    // The area spans x 0 to 540 and y 480 to 960, so the middle is 540 / 2 = 270 and three
    // quarters down is 480 + 360 = 840.
    EXPECT_EQ(centre(0), glm::vec2(270, 840)) << "the base: mid-width, three quarters down";
    EXPECT_EQ(list.Items()[0].Max - list.Items()[0].Min, glm::vec2(180, 180));
    // 0.5 of the range of 100 is 50: x goes to 270 + 50 = 320, and y to 840 - 50 = 790 because
    // window y grows downwards.
    EXPECT_EQ(centre(1), glm::vec2(320, 790)) << "the knob: deflected by the override, screen up is +y";
}

TEST_F(InputRoutesTest, EveryClickOfARoutedButtonIsHeardWithItsName) {
    AddButton("Play", {100, 100});
    Engine::UiButton& shop = AddButton("Shop", {300, 100});
    Engine::SceneObject& aloneObject = Place("Alone", {0, 0}, {0.5f, 0.5f}, {500, 100}, {80, 80});
    // Made without Routes, so the tap on it below must not be heard.
    aloneObject.AddComponent<Engine::UiButton>();
    std::vector<std::string> heard;
    Engine::Subscription listening = Routes.OnClick([&](std::string_view name) { heard.emplace_back(name); });

    Tap({100, 100});
    shop.Click();
    Tap({500, 100});
    // No button is here, so this tap must add nothing to the list.
    Tap({300, 300});
    EXPECT_EQ(heard, (std::vector<std::string>{"Play", "Shop"})) << "taps and Click() alike; not the unrouted one";

    listening.Dispose();
    Tap({100, 100});
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(InputRoutesTest, RoutesHearAClickBeforeTheButtonsOwnListeners) {
    Engine::UiButton& play = AddButton("Play", {100, 100});
    std::vector<std::string> order;
    Engine::Subscription routes = Routes.OnClick([&](std::string_view) { order.push_back("routes"); });
    Engine::Subscription own = play.AddClickListener([&] {
        order.push_back("button");
        // The button is gone after this, so the routes have to be given its name before its own
        // listeners run.
        play.Object().Destroy();
    });
    play.Click();
    EXPECT_EQ(order, (std::vector<std::string>{"routes", "button"}));
}

TEST_F(InputRoutesTest, ClickButtonClicksTheFirstShownInteractableButtonOfThatName) {
    Engine::SceneObject& panel = Place("Panel", {0, 0}, {0, 0}, {0, 0}, {540, 400});
    // Three of the buttons named Go are children of the panel, which was made before the fourth,
    // so they come first in scene order.
    Engine::UiButton& hidden = AddButton("Go", {100, 100}, &panel);
    Engine::UiButton& locked = AddButton("Go", {200, 100}, &panel);
    Engine::UiButton& shown = AddButton("Go", {300, 100}, &panel);
    Engine::UiButton& later = AddButton("Go", {400, 100});
    Engine::UiButton& other = AddButton("Stop", {500, 100});
    hidden.Object().SetActive(false);
    locked.Interactable = false;
    // A button counts as shown only once it has been laid out, so without this ClickButton would
    // find none of them.
    Root.Layout();

    EXPECT_TRUE(Routes.ClickButton(Root, "Go"));
    EXPECT_EQ(shown.ClickCount(), 1u) << "the first that is live, interactable and shown";
    // The counts are unsigned, so a sum of zero means that each of them is zero.
    EXPECT_EQ(hidden.ClickCount() + locked.ClickCount() + later.ClickCount() + other.ClickCount(), 0u);

    shown.Object().SetActive(false);
    EXPECT_TRUE(Routes.ClickButton(Root, "Go"));
    EXPECT_EQ(later.ClickCount(), 1u) << "then the next in scene order";
    EXPECT_FALSE(Routes.ClickButton(Root, "Nowhere"));

    Engine::UiButton& fresh = AddButton("Fresh", {100, 300});
    EXPECT_FALSE(Routes.ClickButton(Root, "Fresh")) << "not laid out yet: not shown";
    Root.Layout();
    EXPECT_TRUE(Routes.ClickButton(Root, "Fresh"));
    EXPECT_EQ(fresh.ClickCount(), 1u);
}

}  // namespace

/*
 * Checks where rectangles end up on the screen and what the root then draws. The tests place
 * objects under the root, let Layout or Draw compute their placement, and compare window pixels
 * with values worked out by hand. They go from anchors and canvas scale through nesting and
 * visibility to the draw list, tweens and an element that follows a world object. A change to an
 * object shows in its placement only after the next Layout or Draw, which is why those calls are
 * repeated after every change.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/camera/SceneCamera.h"
#include "engine/random/Random.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Rotation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiFollowWorld.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiFixture.h"

namespace {

using Engine::UiRect;

::testing::AssertionResult Near(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
    // Both corners must match on both axes; the tolerance is absolute, in window pixels.
    if (glm::all(glm::epsilonEqual(actual.Min, expected.Min, tolerance)) &&
        glm::all(glm::epsilonEqual(actual.Max, expected.Max, tolerance))) {
        return ::testing::AssertionSuccess();
    }
    // Prints both rectangles, so a failing row of a table can be read without a debugger.
    return ::testing::AssertionFailure() << "got (" << actual.Min.x << ", " << actual.Min.y << ")-(" << actual.Max.x
                                         << ", " << actual.Max.y << "), expected (" << expected.Min.x << ", "
                                         << expected.Min.y << ")-(" << expected.Max.x << ", " << expected.Max.y << ")";
}

class UiLayoutTest : public Testing::UiFixture {};

// One rectangle and where it belongs on two windows. Along each axis its length is the parent's
// span between the anchors plus Size, so Size is the full length when the anchors meet and a
// margin when they differ. The pivot picks the point of the rectangle that Offset is measured to.
// These values are in canvas units, the two results in window pixels.
struct LayoutCase {
    const char* Name;
    glm::vec2 AnchorMin, AnchorMax, Pivot, Offset, Size;
    UiRect Portrait;   // 540x960 window: scale 1, canvas 540x960
    UiRect Landscape;  // 1920x1080 window: scale 2 (shorter side), canvas 960x540
};

TEST_F(UiLayoutTest, AnchorsPivotsAndOffsetsPlaceRectanglesOnBothScreens) {
    // "centred" on the landscape window: the canvas centre is (480, 270), minus half of 100x50
    // gives (430, 245), and scale 2 makes that (860, 490). "stretched with margins" in portrait:
    // 540 - 20 = 520 wide about x 270, so it runs from 10 to 530.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         {{220, 455}, {320, 505}}, {{860, 490}, {1060, 590}}},
        {"top left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40},
         {{10, 20}, {110, 60}}, {{20, 40}, {220, 120}}},
        {"bottom right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 60},
         {{470, 890}, {530, 950}}, {{1780, 940}, {1900, 1060}}},
        {"pivot off the anchor", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {200, 80},
         {{170, 30}, {370, 110}}, {{760, 60}, {1160, 220}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
         {{10, 10}, {530, 950}}, {{20, 20}, {1900, 1060}}},
        {"bar along the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80},
         {{0, 0}, {540, 80}}, {{0, 0}, {1920, 160}}},
        {"bottom half, shifted", {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {0, 0},
         {{5, 480}, {545, 960}}, {{10, 540}, {1930, 1080}}},
    };
    for (const glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(1920, 1080)}) {
        Root.SetScreenSize(screen);
        for (const LayoutCase& c : cases) {
            Engine::SceneObject& object = Place(c.Name, c.AnchorMin, c.Pivot, c.Offset, c.Size);
            // Place sets a single anchor point, so the second corner is put in afterwards; for
            // rows with equal anchors this changes nothing.
            object.GetComponent<Engine::RectTransform>()->AnchorMax = c.AnchorMax;
            Root.Layout();
            // The portrait window is the one that is narrower than it is high, which picks the
            // expected column.
            EXPECT_TRUE(Near(ScreenOf(object), screen.x < screen.y ? c.Portrait : c.Landscape))
                << c.Name << " on " << screen.x << "x" << screen.y;
            object.Destroy();
        }
    }
}

// Calls CanvasScale directly for the table, then checks through the root that canvas size and
// point conversion use the same scale.
TEST_F(UiLayoutTest, CanvasScaleFollowsTheScaleMode) {
    struct Case {
        Engine::UiScaleMode Mode;
        glm::vec2 Screen;
        float Scale;
    };
    using Engine::UiScaleMode;
    // The default reference is 540x960. ShorterSide divides the smaller window side by 540, so
    // 1080x2400 gives 2. MatchWidth divides the width by 540 whatever the height. MatchHeight
    // divides the height by 960, so 1080 gives 1.125.
    const Case cases[] = {
        {UiScaleMode::ShorterSide, {540, 960}, 1.0f},   {UiScaleMode::ShorterSide, {1080, 2400}, 2.0f},
        {UiScaleMode::ShorterSide, {1920, 1080}, 2.0f}, {UiScaleMode::ShorterSide, {270, 480}, 0.5f},
        {UiScaleMode::MatchWidth, {1080, 1920}, 2.0f},  {UiScaleMode::MatchWidth, {1920, 1080}, 1920.0f / 540.0f},
        {UiScaleMode::MatchHeight, {1920, 1080}, 1.125f}, {UiScaleMode::MatchHeight, {540, 1920}, 2.0f},
        {UiScaleMode::ShorterSide, {0, 0}, 1.0f},  // minimised: stays finite
    };
    for (const Case& c : cases) {
        Engine::UiRootSettings settings;
        settings.ScaleMode = c.Mode;
        EXPECT_FLOAT_EQ(Engine::CanvasScale(settings, c.Screen), c.Scale) << c.Screen.x << "x" << c.Screen.y;
    }
    // The scale is 1080 / 540 = 2, so the canvas is 2400 / 2 = 1200 high, and window point (100,
    // 100) is canvas point (50, 50).
    Root.SetScreenSize({1080, 2400});
    EXPECT_EQ(Root.CanvasSize(), glm::vec2(540, 1200)) << "the long side gains room";
    EXPECT_EQ(Root.ScreenToCanvas({100, 100}), glm::vec2(50, 50));
}

// The child hangs on the parent's top left corner with an offset of 10, so both its position and
// its size show whether the parent's scale reaches it.
TEST_F(UiLayoutTest, ChildrenLayOutInTheirParentAndScaleWithItAboutThePivot) {
    Engine::SceneObject& parent = Place("Parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Engine::SceneObject& child = Place("Child", {0, 0}, {0, 0}, {10, 10}, {50, 20}, &parent);
    Root.Layout();
    EXPECT_TRUE(Near(ScreenOf(parent), {{170, 430}, {370, 530}}));
    EXPECT_TRUE(Near(ScreenOf(child), {{180, 440}, {230, 460}}));

    // The parent doubles about (270, 480), so its corner moves from (170, 430) to (70, 380). The
    // child's offset doubles to 20, which puts it at (90, 400) with a size of 100x40.
    parent.SetLocalScale({2.0f, 2.0f, 1.0f});
    Root.Layout();
    EXPECT_TRUE(Near(ScreenOf(parent), {{70, 380}, {470, 580}})) << "grown about its centre";
    EXPECT_TRUE(Near(ScreenOf(child), {{90, 400}, {190, 440}})) << "the child grows with it";
    EXPECT_EQ(child.GetComponent<Engine::RectTransform>()->Placement().Scale, glm::vec2(2.0f));

    // A child pivoting on its own top-left corner stays put there.
    parent.SetLocalScale(glm::vec3(1.0f));
    // 50x20 times 3 is 150x60, all of it growing right and down from (180, 440).
    child.SetLocalScale({3.0f, 3.0f, 1.0f});
    Root.Layout();
    EXPECT_TRUE(Near(ScreenOf(child), {{180, 440}, {330, 500}}));
}

// Visibility needs two things, a path up to the root and every object on that path active; each
// step below takes away one of them.
TEST_F(UiLayoutTest, OnlyActiveObjectsBelowTheRootAreShown) {
    Engine::SceneObject& panel = Place("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Engine::SceneObject& inner = Place("Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, &panel);
    // It has a RectTransform like the others, so the missing root is what keeps it from being
    // shown.
    Engine::SceneObject& elsewhere = World.CreateObject("Elsewhere");
    elsewhere.AddComponent<Engine::RectTransform>();
    Root.Layout();
    EXPECT_TRUE(Root.IsShown(panel));
    EXPECT_TRUE(Root.IsShown(inner));
    EXPECT_FALSE(Root.IsShown(elsewhere)) << "not below the root";

    panel.SetActive(false);
    Root.Layout();
    EXPECT_FALSE(Root.IsShown(panel));
    EXPECT_FALSE(Root.IsShown(inner)) << "hidden with its parent";

    // The panel is switched on again first, so that only the root's own state can hide it in the
    // next check.
    panel.SetActive(true);
    Root.Object().SetActive(false);
    Root.Layout();
    EXPECT_FALSE(Root.IsShown(panel)) << "an inactive root shows nothing";
}

// Follows one list through three drawings: with the sprite missing, with the sprite present, and
// on a window twice as large. Items are addressed by index, so the checks also fix the order:
// parent before children, and children in order of creation.
TEST_F(UiLayoutTest, DrawListHoldsPanelsLabelsAndImagesInTreeOrder) {
    Engine::SpriteLibrary sprites;
    Engine::SceneObject& panel = Place("Panel", {0, 0}, {0, 0}, {20, 20}, {200, 100});
    auto& face = panel.AddComponent<Engine::UiPanel>();
    face.Color = {0.2f, 0.4f, 0.6f, 0.5f};
    // Far too large on purpose: the panel is 200x100, so the radius must come out as 100 / 2 = 50.
    face.CornerRadius = 500.0f;
    Engine::SceneObject& text = Fill("Text", &panel);
    auto& label = text.AddComponent<Engine::UiLabel>();
    label.Text = "level 3";
    label.FontSize = 40.0f;
    label.Align = Engine::TextAlign::Left;
    Engine::SceneObject& icon = Place("Icon", {1, 0}, {1, 0}, {0, 0}, {30, 30}, &panel);
    auto& image = icon.AddComponent<Engine::UiImage>(&sprites);
    // The library is still empty here, so the name leads to no picture until the sprite is added
    // further down.
    image.SetSprite(std::string("icons/apple"));

    Engine::DrawList2D list;
    // No Layout comes before this, so Draw has to place the elements itself.
    Root.Draw(list);
    ASSERT_EQ(list.Items().size(), 2u) << "a sprite that is not there draws nothing, not a box";
    const auto& rect = list.Items()[0];
    EXPECT_EQ(rect.Type, Engine::DrawList2D::Item::Kind::Rect);
    EXPECT_EQ(rect.Min, glm::vec2(20, 20));
    EXPECT_EQ(rect.Max, glm::vec2(220, 120));
    EXPECT_FLOAT_EQ(rect.Radius, 50.0f) << "at most half the short side";
    EXPECT_FLOAT_EQ(rect.Color.a, 0.5f);
    const auto& glyphs = list.Items()[1];
    EXPECT_EQ(glyphs.Type, Engine::DrawList2D::Item::Kind::Text);
    EXPECT_EQ(glyphs.Text, "level 3");
    EXPECT_EQ(glyphs.Align, Engine::TextAlign::Left);
    EXPECT_FLOAT_EQ(glyphs.Min.x, 20.0f);
    // The label fills the panel from y 20 to 120, so its middle is 70; the baseline lies 0.35 * 40
    // = 14 lower, at 84.
    EXPECT_NEAR(glyphs.Min.y, 70.0f + 0.35f * 40.0f, 1e-3) << "baseline below the middle";

    // The image was given the name before the sprite existed and finds it now without being set
    // again.
    sprites.Add("icons/apple", {7, {64, 48}});
    EXPECT_TRUE(image.SetNativeSize());
    // The indices below count from this drawing, so the earlier items are removed first.
    list.Clear();
    Root.Draw(list);
    ASSERT_EQ(list.Items().size(), 3u);
    EXPECT_EQ(list.Items()[2].Type, Engine::DrawList2D::Item::Kind::Image);
    EXPECT_EQ(list.Items()[2].Texture, 7u);
    // The icon's anchor and pivot are both the top right corner, so the new width of 64 grows to
    // the left from x 220 and the height of 48 reaches down to y 68.
    EXPECT_EQ(list.Items()[2].Min, glm::vec2(220 - 64, 20)) << "native size, still pinned top right";
    EXPECT_EQ(list.Items()[2].Max, glm::vec2(220, 68));

    // Twice the window: twice the type and the panel.
    Root.SetScreenSize({1080, 1920});
    list.Clear();
    Root.Draw(list);
    EXPECT_FLOAT_EQ(list.Items()[1].TextHeight, 80.0f);
    EXPECT_EQ(list.Items()[0].Max, glm::vec2(440, 240));
}

// Runs tweens through the test loop and reads their effect where it counts: the size on the screen
// and the colour in the draw list.
TEST_F(UiLayoutTest, FadesAndScaleTweensDriveUiElements) {
    Engine::Random random(7);
    Engine::TweenRunner tweens(Scheduler, random);
    // The loop moves the tweens through this hook as time advances; without it Advance would leave
    // the label as it is.
    Loop.Hooks().UpdateTweens = [&] { tweens.Update(); };
    Engine::SceneObject& amount = Place("Amount", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
    auto& label = amount.AddComponent<Engine::UiLabel>();
    label.Text = "12";

    // The HUD's pulse: up to 1.4 in 0.1 s, back to 1 in 0.1 s.
    auto sequence = tweens.Sequence();
    // The second tween waits for the first, so at 0.1 s the width is 100 * 1.4 = 140, and at 0.2 s
    // it is 100 again.
    sequence.Append(tweens.Scale(amount, {1.4f, 1.4f, 1.0f}, 0.1));
    sequence.Append(tweens.Scale(amount, {1.0f, 1.0f, 1.0f}, 0.1));
    Loop.Advance(0.1);
    Root.Layout();
    EXPECT_NEAR(ScreenOf(amount).Size().x, 140.0f, 1e-3);
    EXPECT_NEAR(ScreenOf(amount).Center().x, 270.0f, 1e-3) << "about its pivot";
    // The first half is over but the second is still to run, so the object counts as tweening in
    // between.
    EXPECT_TRUE(tweens.IsTweening(amount));
    Loop.Advance(0.1);
    Root.Layout();
    EXPECT_NEAR(ScreenOf(amount).Size().x, 100.0f, 1e-3);

    // Linear, so that half of the 0.5 s means half the alpha.
    tweens.Fade(label, 0.0f, 0.5).SetEase(Engine::Ease::Linear);
    Loop.Advance(0.25);
    Engine::DrawList2D list;
    Root.Draw(list);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_NEAR(list.Items()[0].Color.a, 0.5f, 0.05f);
    Loop.Advance(0.25);
    list.Clear();
    Root.Draw(list);
    EXPECT_TRUE(list.Items().empty()) << "faded out: nothing drawn";
    EXPECT_FLOAT_EQ(label.Alpha(), 0.0f);
    label.SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(label.Alpha(), 1.0f) << "clamped";
}

// Compares the popup's pivot with the root's own projection of the target point, so no camera
// numbers are written into the test. The comparison is repeated after the camera, the item and the
// window size change, and then the target goes out of view and away.
TEST_F(UiLayoutTest, FollowerPinsItsPivotToTheWorldObjectOnScreen) {
    Engine::Camera& camera = Engine::EnsureCamera(World);
    Engine::SceneObject& item = World.CreateObject("Cart");
    item.SetPosition({2.0f, 0.0f, 1.0f});
    // Pivot (0.5, 1) is the middle of the bottom edge, so the popup stands above the point it
    // follows.
    Engine::SceneObject& popup = Place("Popup", {0, 0}, {0.5f, 1.0f}, {0, 0}, {120, 60});
    auto& follow = popup.AddComponent<Engine::UiFollowWorld>();
    follow.WorldOffset = {0.0f, 1.5f, 0.0f};
    follow.SetTarget(item.Handle());

    // The same point read back from the screen rectangle; it must be kept in step with the popup's
    // pivot.
    const auto pivotOf = [&] {
        const UiRect screen = ScreenOf(popup);
        return glm::vec2(screen.Center().x, screen.Max.y);
    };
    Root.Layout();
    // The item's position (2, 0, 1) plus WorldOffset gives (2, 1.5, 1), the point to be met on the
    // screen.
    const glm::vec3 expected = Root.WorldToScreen({2.0f, 1.5f, 1.0f});
    EXPECT_TRUE(follow.IsInView());
    EXPECT_NEAR(pivotOf().x, expected.x, 1e-3);
    EXPECT_NEAR(pivotOf().y, expected.y, 1e-3);
    EXPECT_GT(follow.Depth(), 0.0f);

    // The camera moves (it follows the player): the popup stays on the item.
    camera.Object().SetPosition(camera.Object().Position() + glm::vec3(3.0f, 0.0f, 2.0f));
    item.SetPosition({-1.0f, 0.0f, 3.0f});
    Root.Layout();
    const glm::vec3 moved = Root.WorldToScreen({-1.0f, 1.5f, 3.0f});
    EXPECT_NEAR(pivotOf().x, moved.x, 1e-3);
    EXPECT_NEAR(pivotOf().y, moved.y, 1e-3);
    // Guards the two checks above: had the point hardly moved, a popup that stood still could pass
    // them.
    EXPECT_GT(std::abs(moved.x - expected.x), 10.0f) << "it really moved";

    // A window twice the size: still on the item, in window units.
    Root.SetScreenSize({1080, 1920});
    Root.Layout();
    const glm::vec3 large = Root.WorldToScreen({-1.0f, 1.5f, 3.0f});
    EXPECT_NEAR(pivotOf().x, large.x, 1e-2);
    // Only the position comes from the world; the size still follows the canvas scale, 120 * 2 =
    // 240.
    EXPECT_NEAR(ScreenOf(popup).Size().x, 240.0f, 1e-3);

    // Behind the camera: not shown.
    item.SetPosition(camera.Object().Position() - camera.Object().Forward() * 5.0f);
    Root.Layout();
    EXPECT_FALSE(follow.IsInView());
    EXPECT_FALSE(Root.IsShown(popup));

    // Without its target it lays out as anchored.
    item.Destroy();
    Root.Layout();
    EXPECT_TRUE(Root.IsShown(popup));
    // The anchor is the top left corner and the window scale still 2, so 240x120 about the bottom
    // middle runs from x -120 to 120 and from y -120 to 0, outside the window.
    EXPECT_TRUE(Near(ScreenOf(popup), {{-120, -120}, {120, 0}}));
}

}  // namespace

/*
 * Runs the shipped goal pointer as a live UI object and checks what the player would see of it:
 * where its parts lie, how they turn and move, their alpha and their icon. A test calls Show with
 * a goal, a resource and an alpha, lets the loop run where movement matters, then lays out the UI
 * and reads the parts' rectangles. Layout has to come after the frames, since the rectangles are
 * those of the latest layout. The expected position is the view's own Placement, so the geometry
 * itself is not worked out again here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Rotation.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "level/LevelPartFixture.h"
#include "ui/GoalPointerView.h"

namespace {

using Tidewren::GoalPointerView;
using Tidewren::ResourceType;

// The shipped pointer under the UI root on the portrait canvas, with the
// follow camera over a player at the origin.
class GoalPointerViewTest : public Testing::LevelPartFixture {
protected:
    GoalPointerViewTest() {
        Engine::SceneObject& camera = World.CreateObject("Camera");
        camera.SetPosition({0.0f, 11.0f, -10.5f});
        camera.SetRotation(Engine::LookRotation(glm::vec3(0.0f, 1.0f, 0.0f) - camera.Position()));
        camera.AddComponent<Engine::Camera>();
        // The cow's icon is named by the content, while the other icons the tests expect come from
        // the view's settings. No icon is set here for the pig, which the badge test counts on.
        Content.UI.CowIconSprite.Path = "images/icons/cow.png";
        const Engine::ObjectTemplate loaded = Engine::ParseObjectTemplate(
            Testing::ShippedFile("ui/goal_pointer.json"), "ui/goal_pointer.json", Registry);
        // Parsed with the fixture's Registry and put under the UI root, so that Ui.Layout()
        // reaches it. SetCtx comes last, once the view exists, and before a test calls Show.
        Engine::SceneObject& object = Instantiator.Instantiate(loaded, &Ui.Object());
        View = object.GetComponent<GoalPointerView>();
        View->SetCtx({.Content = &Content, .Services = &Services});
    }

    // The path must name a part of the shipped template, counted from the view's object: renaming
    // a part there means changing it here.
    Engine::SceneObject& Part(const std::string& path) const { return *View->Object().Find(path); }
    // A part's rectangle in the latest layout (canvas units: the canvas is
    // the window here).
    Engine::UiRect Rect(const std::string& path) const {
        return Part(path).GetComponent<Engine::RectTransform>()->Placement().Screen;
    }
    Engine::UiImage& Arrow() const { return *Part("Pointer/Arrow").GetComponent<Engine::UiImage>(); }
    Engine::UiImage& Icon() const { return *Part("Pointer/Badge/Icon").GetComponent<Engine::UiImage>(); }
    // Default settings of the type, not those read from the parsed view: the tests expect the
    // shipped template to behave according to these insets, icons and bounce height.
    const GoalPointerView::Settings Shipped{};

    GoalPointerView* View = nullptr;
};

TEST_F(GoalPointerViewTest, AGoalInViewGetsABouncingMarkerOverIt) {
    View->Show({0.0f, 0.0f, 3.0f}, ResourceType::Coin, 1.0f);
    Ui.Layout();
    ASSERT_TRUE(View->IsShown());
    ASSERT_TRUE(View->Placement().OnScreen);
    EXPECT_NEAR(Arrow().Rotation, std::numbers::pi_v<float>, 1e-5f) << "pointing down at the goal";
    const glm::vec2 badge = Rect("Pointer").Center();
    EXPECT_NEAR(Rect("Pointer/Arrow").Center().x, badge.x, 0.01f);
    EXPECT_GT(Rect("Pointer/Arrow").Center().y, badge.y) << "the arrowhead hangs below the badge";

    // Over a bounce the badge hops straight up off its place and back.
    float highest = 0.0f;
    // Show is not called again, so the movement comes from the loop alone. The hop is measured as
    // At.y minus the badge's y, because up is the smaller y: a place at 500 with the badge at 490
    // is a hop of 10. The 48 frames must take in the top of a bounce, or the 0.9 check below
    // fails.
    for (int frame = 0; frame < 48; ++frame) {
        Loop.RunFrames(1);
        Ui.Layout();
        const glm::vec2 at = Rect("Pointer").Center();
        EXPECT_NEAR(at.x, View->Placement().At.x, 0.01f);
        EXPECT_LE(at.y, View->Placement().At.y + 0.01f);
        highest = std::max(highest, View->Placement().At.y - at.y);
    }
    EXPECT_GT(highest, 0.9f * Shipped.BounceHeight);
    EXPECT_LE(highest, Shipped.BounceHeight + 0.01f);
}

// However far off and wherever the goal is, the whole pointer stays on the
// canvas, below the HUD's top row and above a banner, the arrowhead towards
// the goal.
TEST_F(GoalPointerViewTest, AGoalOutOfViewGetsAnArrowOnTheEdgeOfTheScreen) {
    const glm::vec2 canvas = Ui.CanvasSize();
    // Sixteen steps of 22.5 degrees go once round the player at a distance of 80: step 0 is
    // straight ahead, step 4 is at (80, 0, 0) to the right and step 8 is at (0, 0, -80) behind.
    for (int step = 0; step < 16; ++step) {
        const float bearing = static_cast<float>(step) * std::numbers::pi_v<float> / 8.0f;
        const glm::vec3 goal(80.0f * std::sin(bearing), 0.0f, 80.0f * std::cos(bearing));
        SCOPED_TRACE("bearing " + std::to_string(step * 22.5) + " degrees");
        View->Show(goal, ResourceType::Crystal, 1.0f);
        for (int frame = 0; frame < 7; ++frame) {
            // Seven rounds of seven frames look at the pointer at different moments, so that
            // movement over time may not carry a part over an edge either.
            Loop.RunFrames(7);
            Ui.Layout();
            ASSERT_FALSE(View->Placement().OnScreen);
            EXPECT_NEAR(Arrow().Rotation, View->Placement().Angle(), 1e-5f);
            const glm::vec2 out = Rect("Pointer/Arrow").Center() - Rect("Pointer").Center();
            // A dot product of unit vectors above 0.999 allows about 2.5 degrees between them.
            EXPECT_GT(glm::dot(glm::normalize(out), View->Placement().Direction), 0.999f) << "the arrowhead leads";
            for (const char* part : {"Pointer/Ring", "Pointer/Arrow"}) {
                const Engine::UiRect rect = Rect(part);
                EXPECT_GE(rect.Min.x, 0.0f) << part;
                EXPECT_LE(rect.Max.x, canvas.x) << part;
                EXPECT_GE(rect.Min.y, Shipped.TopInset - 0.01f) << part;
                EXPECT_LE(rect.Max.y, canvas.y - Shipped.BottomInset) << part;
            }
        }
    }
}

// The alpha has to arrive at each of the four graphics. An alpha of zero counts as hidden, with
// the object inactive and not merely transparent; a later Show with a positive alpha brings it
// back, and Hide ends in the same state as zero.
TEST_F(GoalPointerViewTest, ItShowsAtTheAlphaItIsGivenAndHides) {
    View->Show({0.0f, 0.0f, 3.0f}, ResourceType::Coin, 0.4f);
    Ui.Layout();
    EXPECT_TRUE(Part("Pointer").IsActiveInHierarchy());
    for (const char* part : {"Pointer/Arrow", "Pointer/Ring", "Pointer/Badge", "Pointer/Badge/Icon"}) {
        EXPECT_FLOAT_EQ(Part(part).GetComponent<Engine::UiGraphic>()->Alpha(), 0.4f) << part;
    }
    View->Show({0.0f, 0.0f, 3.0f}, ResourceType::Coin, 0.0f);
    Ui.Layout();
    EXPECT_FALSE(View->IsShown());
    EXPECT_FALSE(Part("Pointer").IsActiveInHierarchy());
    View->Show({0.0f, 0.0f, 3.0f}, ResourceType::Coin, 1.0f);
    Ui.Layout();
    EXPECT_TRUE(View->IsShown());
    View->Hide();
    Ui.Layout();
    EXPECT_FALSE(View->IsShown());
    EXPECT_FALSE(Part("Pointer").IsActiveInHierarchy());
}

// All rows use the same view, so each Show has to replace the icon before it. Coin comes twice for
// that reason: the last row must change back from the ship's icon, which stands for bringing
// nothing.
TEST_F(GoalPointerViewTest, TheBadgeShowsWhatToBring) {
    const struct {
        ResourceType Bring;
        std::string Icon;
    } cases[] = {
        {ResourceType::Coin, Shipped.CoinIcon},       {ResourceType::Crystal, Shipped.CrystalIcon},
        {ResourceType::Block, Shipped.BlockIcon},     {ResourceType::Cow, "images/icons/cow.png"},
        {ResourceType::None, Shipped.ShipIcon},       {ResourceType::Coin, Shipped.CoinIcon},
    };
    for (const auto& c : cases) {
        View->Show({0.0f, 0.0f, 3.0f}, c.Bring, 1.0f);
        Ui.Layout();
        EXPECT_TRUE(Part("Pointer/Badge/Icon").IsActiveInHierarchy()) << c.Icon;
        EXPECT_EQ(Icon().SpriteName(), c.Icon);
    }
    // The previous icon is still set at this point, so the part itself has to go inactive, or the
    // coin would be shown for a pig. The rest of the pointer stays.
    View->Show({0.0f, 0.0f, 3.0f}, ResourceType::Pig, 1.0f);
    Ui.Layout();
    EXPECT_FALSE(Part("Pointer/Badge/Icon").IsActiveInHierarchy()) << "a resource the content gives no icon";
    EXPECT_TRUE(Part("Pointer").IsActiveInHierarchy());
}

}  // namespace

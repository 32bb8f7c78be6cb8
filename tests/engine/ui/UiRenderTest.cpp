/*
 * Renders the UI over a scene into a hidden window and checks the pixels that come back. The root
 * writes its elements into a draw list, the renderer draws the world with that list on top, and
 * the picture is read back as an image. Sample points come mostly from the layout, so the tests
 * also show that elements are drawn where layout and input believe them to be. Colours are
 * compared with a small tolerance, because rounding may shift a channel slightly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>

#include "engine/input/FloatingJoystick.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDemo.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

// The sum of the differences in red, green and blue, from 0 to 765; alpha is left out. For example
// (30, 75, 204) against (26, 77, 204) gives 4 + 2 + 0 = 6.
int Distance(glm::u8vec4 a, glm::u8vec4 b) {
    return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
}

// Offscreen in a 270x480 window, half the reference size (canvas scale
// 0.5), small so that llvmpipe draws it fast.
class UiRenderTest : public Testing::UiFixture {
protected:
    static constexpr int Width = 270;
    static constexpr int Height = 480;

    // The window must exist before the renderer, which is built on it, and the root takes its
    // screen size from the window, so that layout and picture use the same pixels.
    UiRenderTest() {
        Engine::WindowSettings settings;
        settings.Width = Width;
        settings.Height = Height;
        settings.Hidden = true;
        settings.VSync = false;
        _window = Engine::Window::Create(settings, Log);
        _renderer = std::make_unique<Engine::Renderer>(*_window, Log);
        Root.SetScreenSize(glm::vec2(_window->WindowSize()));
    }

    Engine::Image Render() { return Render(Root); }
    // Each call draws from a fresh list, so a picture holds one root's elements and nothing from
    // an earlier call. The pixels are read after the renderer is done with the frame.
    Engine::Image Render(Engine::UiRoot& root) {
        Engine::DrawList2D overlay;
        root.Draw(overlay);
        _renderer->Render(World, &overlay);
        return _renderer->ReadPixels();
    }
    const Engine::FontAtlas& Font() const { return _renderer->Font(); }

private:
    // Declared before the renderer, so it is destroyed after it: members go in reverse order, and
    // the renderer was given a reference to this window.
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::Renderer> _renderer;
};

// At half size the panel covers (35, 165)-(235, 315), the title (45, 175)-(225, 210) and the
// button (75, 265)-(195, 305). The panel's centre at y 240 therefore shows bare panel.
TEST_F(UiRenderTest, PanelWithALabelAndAButtonShowsOnTheScreen) {
    // In canvas units (540x960); on this window everything is half size.
    Engine::SceneObject& panel = Place("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto& face = panel.AddComponent<Engine::UiPanel>();
    face.Color = {0.1f, 0.3f, 0.8f, 1.0f};
    face.CornerRadius = 40.0f;
    Engine::SceneObject& title = Place("Title", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 20}, {360, 70}, &panel);
    auto& label = title.AddComponent<Engine::UiLabel>();
    label.Text = "level 12";
    label.FontSize = 56.0f;
    Engine::SceneObject& button = Place("Button", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -20}, {240, 80}, &panel);
    auto& buttonFace = button.AddComponent<Engine::UiPanel>();
    buttonFace.Color = {0.2f, 0.75f, 0.3f, 1.0f};
    auto& ok = button.AddComponent<Engine::UiButton>();

    const Engine::Image image = Render();
    ASSERT_EQ(image.Width, Width);

    // The panel's centre lies between its title and its button.
    const glm::vec2 centre = ScreenOf(panel).Center();
    EXPECT_EQ(centre, glm::vec2(135, 240));
    // The colour times 255, rounded: 0.1 gives 26, 0.3 gives 77 and 0.8 gives 204.
    EXPECT_LT(Distance(image.At(135, 240), {26, 77, 204, 255}), 12) << "the panel has its colour";
    const Engine::UiRect corner = ScreenOf(panel);
    // The radius is 40 * 0.5 = 20 pixels. A pixel one step in from the corner is about 27 away
    // from the arc's centre, so it lies outside the round corner and shows what is behind the
    // panel.
    EXPECT_GT(Distance(image.At(int(corner.Min.x) + 1, int(corner.Min.y) + 1), {26, 77, 204, 255}), 60)
        << "its corners are round";

    // White glyph pixels within the label's box, and a plausible count.
    const Engine::UiRect box = ScreenOf(title);
    // Measured at 56 * 0.5 = 28 pixels, the size at which the text is drawn on this window.
    const float width = Font().Measure(label.Text, label.FontSize * 0.5f);
    int glyphPixels = 0;
    for (int y = int(box.Min.y); y < int(box.Max.y); ++y) {
        for (int x = int(box.Min.x); x < int(box.Max.x); ++x) {
            const glm::u8vec4 c = image.At(x, y);
            // Full white adds up to 765 and the panel's blue to 26 + 77 + 204 = 307, so above 600
            // only pixels mostly covered by a glyph count.
            glyphPixels += (int(c.r) + int(c.g) + int(c.b)) > 600 ? 1 : 0;
        }
    }
    EXPECT_GT(glyphPixels, 40) << "the label's box holds glyph pixels";
    // The text's width times its height of 28, less a fifth: a solid block of that size would
    // exceed the limit.
    EXPECT_LT(glyphPixels, int(width * 28.0f * 0.8f)) << "and not a white block";

    const glm::vec2 buttonCentre = ScreenOf(button).Center();
    EXPECT_LT(Distance(image.At(int(buttonCentre.x), int(buttonCentre.y)), {51, 191, 77, 255}), 12)
        << "the button's face is drawn over the panel";
    // Input uses window pixels like the picture, so the point just sampled, (135, 285), can be
    // tapped as it is.
    Tap(buttonCentre);
    EXPECT_EQ(ok.ClickCount(), 1u) << "and it is where it is drawn";
}

// A picture red above and blue below, turned a quarter clockwise, shows red
// on the right and blue on the left; the layout keeps its rectangle.
TEST_F(UiRenderTest, ATurnedImageIsDrawnTurnedAboutItsCentre) {
    auto picture = std::make_shared<Engine::Image>();
    picture->Width = 8;
    picture->Height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4;
            // Four bytes for each pixel, row by row from the top: red in rows 0 to 3 and blue in
            // rows 4 to 7, all opaque.
            picture->Pixels.insert(picture->Pixels.end(),
                                   {std::uint8_t(top ? 255 : 0), 0, std::uint8_t(top ? 0 : 255), 255});
        }
    }
    Engine::SceneObject& object = Place("Turned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& image = object.AddComponent<Engine::UiImage>();
    // The sprite carries its picture itself, so this image needs no sprite library.
    image.SetSprite(Engine::Sprite{.Texture = 0, .Size = {8, 8}, .Picture = picture});
    const glm::u8vec4 red{255, 0, 0, 255}, blue{0, 0, 255, 255};

    const Engine::Image upright = Render();
    // The image is 100 pixels wide and high around (135, 240), so points 30 from the centre lie
    // well inside it, upright or turned.
    EXPECT_LT(Distance(upright.At(135, 240 - 30), red), 12);
    EXPECT_LT(Distance(upright.At(135, 240 + 30), blue), 12);
    // The angle is in radians and a positive one turns clockwise on the screen, which takes the
    // red upper half to the right.
    image.Rotation = std::numbers::pi_v<float> / 2.0f;
    const Engine::Image turned = Render();
    EXPECT_LT(Distance(turned.At(135 + 30, 240), red), 12);
    EXPECT_LT(Distance(turned.At(135 - 30, 240), blue), 12);
    EXPECT_EQ(ScreenOf(object).Center(), glm::vec2(135, 240));
}

TEST_F(UiRenderTest, DemoPictureShowsTheJoystickAndAPanelOverTheScene) {
    // Gives the scene something to show behind the UI.
    Engine::SceneObject& box = World.CreateObject("Box");
    box.SetPosition({0.0f, 0.5f, 0.0f});
    box.AddComponent<Engine::PrimitiveMesh>(
        Engine::MeshDesc{Engine::MeshShape::Box, glm::vec3(1.5f), 0.5f, 1.0f, {200, 60, 50}});
    Root.Object().SetActive(false);  // the demo brings its own root
    const Engine::DemoUi demo = Engine::BuildDemoUi(World);
    demo.Root->SetScreenSize({Width, Height});
    // Taken before the touch, as the picture the later one is compared with.
    const Engine::Image untouched = Render(*demo.Root);

    const glm::vec2 origin{90, 380};
    // The drag is 30 to the right and 15 up. Screen y grows downwards while the stick's y grows
    // upwards, so -15 must give a positive y.
    Engine::HoldDemoJoystick(demo, origin, {30, -15});
    ASSERT_TRUE(demo.Joystick->IsTouched());
    EXPECT_GT(demo.Joystick->Direction().x, 0.0f);
    EXPECT_GT(demo.Joystick->Direction().y, 0.0f) << "dragged up the screen";
    const Engine::Image image = Render(*demo.Root);

    // The translucent base lightens the ground around the origin, and the
    // knob, off centre towards the drag, is lighter still.
    const auto brightness = [](glm::u8vec4 c) { return int(c.r) + int(c.g) + int(c.b); };
    // The spot (60, 405) lies on the side away from the drag, so it shows the base and not the
    // knob.
    const glm::ivec2 baseSpot(int(origin.x) - 30, int(origin.y) + 25);
    EXPECT_GT(brightness(image.At(baseSpot.x, baseSpot.y)), brightness(untouched.At(baseSpot.x, baseSpot.y)) + 40);
    const glm::vec2 knob = demo.Joystick->KnobPosition();
    EXPECT_GT(brightness(image.At(int(knob.x), int(knob.y))), 600);
    // The point (265, 240) at the right edge must match exactly: nothing moves in the scene
    // between the two pictures.
    EXPECT_EQ(Distance(image.At(Width - 5, Height / 2), untouched.At(Width - 5, Height / 2)), 0)
        << "away from the stick nothing changed";
    // The demo panel is near the top, in its orange.
    const glm::vec2 panel = ScreenOf(demo.Panel->Object()).Center();
    EXPECT_LT(Distance(image.At(int(panel.x) + 80, int(panel.y)), {250, 158, 41, 255}), 12);

    // The picture stays in the test's build folder, where it can be looked at; the check only asks
    // that the file is there.
    const fs::path picture = fs::path(HEAPFIELD_TEST_BINARY_DIR) / "ui_demo.png";
    Engine::WritePng(image, picture);
    EXPECT_TRUE(fs::exists(picture));
}

}  // namespace

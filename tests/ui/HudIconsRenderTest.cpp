/*
 * Draws the shipped HUD with the real renderer into a hidden window and compares the pixels read
 * back with the PNG files. The fixture wires up decoders, a file loader and a sprite library, then
 * builds the HUD, whose pictures arrive as the loop runs. Each test renders once with the icon
 * inactive to learn what lies beneath it, and again with it active. The expected pixel is then
 * calculated on the CPU from the PNG and that background, so the check covers loading, layout,
 * tint and blending together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <glm/vec3.hpp>

#include "app/SessionComponents.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/random/Random.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiFixture.h"
#include "support/ShippedContent.h"

namespace {

namespace fs = std::filesystem;

const fs::path ContentFolder = fs::path(HEAPFIELD_SOURCE_DIR) / "content";

// What the picture should look like over `background` in `box` (window
// pixels): the PNG averaged down to the box (4 x 4 samples a pixel, weighted
// by alpha), tinted, blended over what was there.
glm::vec3 Expected(const Engine::Image& png, const Engine::Image& background, const Engine::UiRect& box, int x, int y,
                   glm::vec3 tint) {
    // The colour is summed already multiplied by alpha, so clear pixels of the PNG add nothing,
    // whatever colour they hold. Colour stays in 0 to 255, alpha in 0 to 1.
    glm::vec3 colour(0.0f);
    float alpha = 0.0f;
    constexpr int Samples = 4;
    for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
            // Samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel. In a box 44 wide, the
            // first sample of the first pixel gives u = 0.125 / 44, about 0.003. The clamp below
            // keeps a sample at the very edge inside the picture.
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Samples - box.Min.x) / box.Size().x;
            const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Samples - box.Min.y) / box.Size().y;
            const glm::u8vec4 p = png.At(std::clamp(static_cast<int>(u * static_cast<float>(png.Width)), 0, png.Width - 1),
                                         std::clamp(static_cast<int>(v * static_cast<float>(png.Height)), 0, png.Height - 1));
            const float a = static_cast<float>(p.a) / 255.0f;
            colour += glm::vec3(p.r, p.g, p.b) * a;
            alpha += a;
        }
    }
    colour /= Samples * Samples;
    alpha /= Samples * Samples;
    const glm::u8vec4 under = background.At(x, y);
    // The colour already carries its alpha, so only the background is weighted here, and the tint
    // leaves the background alone. With half the samples opaque white and the rest clear, colour
    // is 127.5 and alpha 0.5; over a background of 40 that gives 127.5 + 20 = 147.5.
    return colour * tint + glm::vec3(under.r, under.g, under.b) * (1.0f - alpha);
}

// Mean absolute difference per channel, in steps of 0 to 255, ignoring alpha: (100, 50, 0) against
// (103, 50, 3) is 2.
float Difference(glm::vec3 a, glm::u8vec4 b) {
    return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0f;
}

// The shipped HUD on a 540x960 offscreen window (canvas scale 1), with the
// session's components and a sprite library loading from the content folder.
class HudIconsRenderTest : public Testing::UiFixture {
protected:
    // The order matters: components are registered before the HUD is parsed with them, the image
    // decoder before the loader is given the decoders, and the sprite library is tied to the
    // loader before the HUD's images need it.
    HudIconsRenderTest() {
        Heapfield::RegisterSessionComponents(Registry, Physics, Tweens, &Sprites);
        Engine::RegisterImageDecoder(Decoders);
        Assets = std::make_unique<Engine::FileAssetLoader>(Scheduler, ContentFolder, Decoders, Log);
        Sprites.LoadThrough(*Assets, Log);
        Engine::WindowSettings settings;
        settings.Width = 540;
        settings.Height = 960;
        settings.Hidden = true;
        settings.VSync = false;
        _window = Engine::Window::Create(settings, Log);
        _renderer = std::make_unique<Engine::Renderer>(*_window, Log);
        // Taken from the window actually made, not from the settings, so that the layout and the
        // pixels read back share one size.
        Root.SetScreenSize(glm::vec2(_window->WindowSize()));
        const std::string reference = "ui/hud.json";
        Hud = &Instantiator.Instantiate(
            Engine::ParseObjectTemplate(Testing::ShippedFile(reference), reference, Registry), &Root.Object());
    }

    // Runs no frame of the loop, so two renders in a row differ only by what the test changed
    // between them. The UI is drawn over the world in the same pass of the renderer, and the
    // pixels are read straight after.
    Engine::Image Render() {
        Engine::DrawList2D overlay;
        Root.Draw(overlay);
        _renderer->Render(World, &overlay);
        return _renderer->ReadPixels();
    }
    // Throws with the path, so that a part renamed in the HUD fails the test by name instead of
    // through a null pointer.
    Engine::SceneObject& Part(const std::string& path) const {
        Engine::SceneObject* part = Hud->Find(path);
        if (part == nullptr) throw std::runtime_error("no " + path + " in the HUD");
        return *part;
    }

    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    Engine::TweenRunner Tweens{Scheduler, Rng};
    Engine::SpriteLibrary Sprites;
    Engine::ComponentRegistry Registry;
    Engine::AssetDecoders Decoders;
    std::unique_ptr<Engine::FileAssetLoader> Assets;
    Engine::TemplateInstantiator Instantiator{World, Registry, nullptr};
    Engine::SceneObject* Hud = nullptr;

private:
    // Declared before the renderer, which is made from it: members are destroyed in reverse order,
    // so the renderer goes first.
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::Renderer> _renderer;
};

// Each resource's icon on screen is its PNG, blended over the panel and
// multiplied by the tint: pixel for pixel within a small tolerance, much
// closer to the picture than to any one flat colour, and many colours.
TEST_F(HudIconsRenderTest, AnIconShowsItsPictureTintedAndBlendedOverThePanel) {
    const struct {
        const char* Panel;
        const char* Picture;
        glm::vec3 Tint;
    } cases[] = {
        {"UI/Resources/Blocks", "images/icons/block.png", {1, 1, 1}},
        {"UI/Resources/Coins", "images/icons/coin.png", {1, 1, 1}},
        {"UI/Resources/Crystals", "images/icons/crystal.png", {1, 1, 1}},
        {"UI/Resources/Crystals", "images/icons/crystal.png", {1.0f, 0.5f, 0.25f}},
    };
    // One frame for the pictures to load; the Shows() check below depends on it.
    Loop.RunFrames(1);
    for (const auto& c : cases) {
        Engine::SceneObject& icon = Part(std::string(c.Panel) + "/Icon");
        auto* image = icon.GetComponent<Engine::UiImage>();
        ASSERT_NE(image, nullptr) << c.Panel;
        EXPECT_EQ(image->SpriteName(), c.Picture) << c.Panel;
        ASSERT_TRUE(image->CurrentSprite().Shows()) << c.Picture << " loaded";
        // Set in each row, since the tint stays on the image: the crystal's icon is used by two
        // rows.
        image->Color = glm::vec4(c.Tint, 1.0f);
        icon.SetActive(false);
        const Engine::Image background = Render();
        icon.SetActive(true);
        const Engine::Image shown = Render();
        const Engine::UiRect box = ScreenOf(icon);
        ASSERT_EQ(box.Size(), glm::vec2(44, 44)) << c.Panel;

        const Engine::Image png = Engine::ReadPng(ContentFolder / c.Picture);
        float toPicture = 0.0f, toFlat = 0.0f;
        glm::vec3 mean(0.0f);
        std::set<int> colours;
        int pixels = 0;
        for (int y = static_cast<int>(box.Min.y); y < static_cast<int>(box.Max.y); ++y) {
            for (int x = static_cast<int>(box.Min.x); x < static_cast<int>(box.Max.x); ++x) {
                const glm::u8vec4 p = shown.At(x, y);
                mean += glm::vec3(p.r, p.g, p.b);
                // Keeps 8 levels per channel, so that slight shading does not count as a new
                // colour: (255, 128, 0) becomes 7 * 64 + 4 * 8 + 0 = 480.
                colours.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
                ++pixels;
            }
        }
        mean /= static_cast<float>(pixels);
        // A second pass, because the mean has to be complete before distances from it can be
        // taken. A box of one flat colour would have toFlat near 0 and fail the check of three
        // times toPicture, which asks for more than 12 when toPicture is 4.
        for (int y = static_cast<int>(box.Min.y); y < static_cast<int>(box.Max.y); ++y) {
            for (int x = static_cast<int>(box.Min.x); x < static_cast<int>(box.Max.x); ++x) {
                toPicture += Difference(Expected(png, background, box, x, y, c.Tint), shown.At(x, y));
                toFlat += Difference(mean, shown.At(x, y));
            }
        }
        toPicture /= static_cast<float>(pixels);
        toFlat /= static_cast<float>(pixels);
        EXPECT_LT(toPicture, 8.0f) << c.Picture << ": off by this much per channel on average";
        EXPECT_LT(toPicture * 3.0f, toFlat) << c.Picture << ": the picture, not one flat colour";
        EXPECT_GE(colours.size(), 8u) << c.Picture;
    }
}

// The background is taken first, with the icon inactive. The icon is then active with a picture
// that cannot be loaded, and must leave exactly the same pixels, with no tolerance. The second
// render shows that drawing again neither changes the result nor logs another warning.
TEST_F(HudIconsRenderTest, AMissingPictureLeavesThePanelAsItWasAndIsLoggedOnce) {
    Engine::SceneObject& icon = Part("UI/Resources/Coins/Icon");
    auto* image = icon.GetComponent<Engine::UiImage>();
    icon.SetActive(false);
    Loop.RunFrames(1);
    const Engine::Image background = Render();
    icon.SetActive(true);
    image->SetSprite(std::string("images/icons/dragon.png"));
    // Gives the failing load a frame to come back before the first picture is taken.
    Loop.RunFrames(1);
    const Engine::Image first = Render();
    const Engine::Image second = Render();
    const Engine::UiRect box = ScreenOf(icon);
    for (int y = static_cast<int>(box.Min.y); y < static_cast<int>(box.Max.y); ++y) {
        for (int x = static_cast<int>(box.Min.x); x < static_cast<int>(box.Max.x); ++x) {
            ASSERT_EQ(first.At(x, y), background.At(x, y)) << "at " << x << "," << y << ": no white box";
            ASSERT_EQ(second.At(x, y), background.At(x, y)) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "dragon.png"), 1);
}

}  // namespace

/*
 * Draws small scenes into a hidden window, reads the pixels back and checks colours at places
 * worked out from world positions, together with the renderer's counts of objects, triangles and
 * frames. BuildScene keeps the camera's pose in the fixture, and Project uses it to find the pixel
 * of a world point, so a scene must have been built before At or Project is called. Render makes a
 * new window, renderer and scene for each picture and leaves the counts in Stats. The overlay and
 * frame tests hold their own renderer instead, since they need it after the drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Opacity.h"
#include "engine/render/Renderer.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "support/LoopFixture.h"

namespace {

namespace fs = std::filesystem;

// A red box standing on the ground, a blue box floating faded beside it, seen
// by a camera above and behind; small (180x320) so llvmpipe draws it fast.
class RendererTest : public Testing::LoopFixture {
protected:
    static constexpr int Width = 180;
    static constexpr int Height = 320;

    // Also stores the camera's pose for Project, as the scene is gone by the time a test looks at
    // the picture.
    void BuildScene(Engine::Scene& scene) {
        auto& camera = scene.CreateObject("Camera");
        camera.SetPosition({0.0f, 4.0f, -9.0f});
        // The direction leads from (0, 4, -9) to the ground point (0, 0, 2), just behind the
        // boxes.
        camera.SetRotation(Engine::LookRotation(glm::vec3(0.0f, -4.0f, 11.0f)));
        camera.AddComponent<Engine::Camera>();
        CameraPosition = camera.Position();
        CameraRotation = camera.Rotation();

        auto& box = scene.CreateObject("Box");
        box.SetPosition({0.0f, 0.5f, 0.0f});
        box.AddComponent<Engine::PrimitiveMesh>(Engine::MeshDesc{Engine::MeshShape::Box, glm::vec3(1.0f), 0.5f, 1.0f, {220, 40, 40}});

        auto& faded = scene.CreateObject("Faded");
        faded.SetPosition({-2.2f, 0.6f, 0.0f});
        faded.AddComponent<Engine::PrimitiveMesh>(Engine::MeshDesc{Engine::MeshShape::Box, glm::vec3(1.2f), 0.5f, 1.0f, {30, 60, 230}});
        faded.AddComponent<Engine::Opacity>(0.5f);
    }

    std::unique_ptr<Engine::Window> HiddenWindow(Engine::GlFlavour flavour = Engine::GlFlavour::Auto) {
        Engine::WindowSettings settings;
        settings.Width = Width;
        settings.Height = Height;
        settings.Hidden = true;
        // Without vsync, the tests that swap are not asked to wait for a display.
        settings.VSync = false;
        settings.Flavour = flavour;
        return Engine::Window::Create(settings, Log);
    }

    Engine::Image Render(Engine::GlFlavour flavour) {
        return Render([this](Engine::Scene& scene) { BuildScene(scene); }, flavour);
    }

    // The window is declared first and so destroyed last, which keeps it alive for as long as the
    // renderer that refers to it. The pixels are read before any swap, and the counts are copied
    // out because the renderer ends with this call. A second call overwrites Stats.
    Engine::Image Render(const std::function<void(Engine::Scene&)>& build,
                         Engine::GlFlavour flavour = Engine::GlFlavour::Es3) {
        auto window = HiddenWindow(flavour);
        Engine::Renderer renderer(*window, Log);
        Engine::Scene scene(Scheduler);
        build(scene);
        renderer.Render(scene);
        Stats = renderer.Stats();
        return renderer.ReadPixels();
    }

    static void AddMesh(Engine::Scene& scene, Engine::MeshDesc desc, glm::vec3 position) {
        auto& object = scene.CreateObject("Mesh");
        object.SetPosition(position);
        object.AddComponent<Engine::PrimitiveMesh>(desc);
    }

    // Gives the colour of whatever was drawn nearest to the camera at that pixel, which need not
    // be the surface the world point lies on.
    glm::u8vec4 At(const Engine::Image& image, glm::vec3 world) const {
        const glm::ivec2 pixel = Project(world);
        return image.At(pixel.x, pixel.y);
    }

    // Rebuilds the camera's view with a default lens, matching the Camera component that
    // BuildScene adds with no settings; a different lens there would shift every sampled spot.
    // Rows count downwards from the top of the picture. The result is not clamped, so the point
    // has to be in view.
    glm::ivec2 Project(glm::vec3 world) const {
        const auto view = Engine::MakeCameraView(CameraPosition, CameraRotation, Engine::CameraLens{}, float(Width) / float(Height));
        const glm::vec3 screen = view.WorldToScreen(world, {Width, Height});
        return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
    }

    static int Brightness(glm::u8vec4 c) { return int(c.r) + int(c.g) + int(c.b); }
    // The sum of the differences in red, green and blue, from 0 to 765; alpha does not count.
    static int Distance(glm::u8vec4 a, glm::u8vec4 b) {
        return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
    }

    // The camera's pose, kept after the scene of a render is gone.
    glm::vec3 CameraPosition{0.0f};
    // The first number is w, so this is no rotation.
    glm::quat CameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::RenderStats Stats;
};

TEST_F(RendererTest, LitBoxShadowAndFadeShowInThePicture) {
    const Engine::Image image = Render(Engine::GlFlavour::Es3);
    ASSERT_EQ(image.Width, Width);
    ASSERT_EQ(image.Height, Height);

    const glm::u8vec4 sky = image.At(Width / 2, 2);
    EXPECT_GT(sky.b, sky.g) << "the top of the picture is sky";
    const glm::u8vec4 ground = image.At(Project({2.5f, 0.0f, -1.5f}).x, Project({2.5f, 0.0f, -1.5f}).y);
    const glm::ivec2 boxTop = Project({0.0f, 1.0f, 0.0f});
    // The projected point is the middle of the box's top face; two rows further down the sample is
    // still on the box.
    const glm::u8vec4 box = image.At(boxTop.x, boxTop.y + 2);
    EXPECT_GT(Distance(box, sky), 60) << "the box stands out from the sky";
    EXPECT_GT(Distance(box, ground), 60) << "and from the ground";
    EXPECT_GT(box.r, box.g + 80) << "and it is red";

    // The light travels left and away from the camera: the shadow falls
    // left of the box, darker than the open ground.
    const glm::ivec2 shadowSpot = Project({-0.7f, 0.0f, 0.1f});
    const glm::u8vec4 shadow = image.At(shadowSpot.x, shadowSpot.y);
    EXPECT_LT(Brightness(shadow) + 30, Brightness(ground)) << "shadow darker than the ground beside it";

    // The faded box lets the ground show through: its colour lies between
    // its own blue and the ground's.
    const glm::ivec2 fadedSpot = Project({-2.2f, 1.2f, -0.3f});
    const glm::u8vec4 faded = image.At(fadedSpot.x, fadedSpot.y);
    EXPECT_GT(int(faded.b), int(ground.b) + 20) << "tinted blue";
    EXPECT_GT(int(faded.g), 40) << "but not opaque blue: the green ground shows through";

    // The two boxes; neither the ground nor the shadows are counted as objects.
    EXPECT_EQ(Stats.Objects, 2);

    const fs::path reference = fs::path(HEAPFIELD_SOURCE_DIR) / "tests/engine/render/reference/lit_box.png";
    // Setting the variable, or having no reference yet, writes this run's picture first, so the
    // comparison below then reads back what was just written. Only a run with an existing
    // reference compares against an earlier picture.
    if (std::getenv("HEAPFIELD_UPDATE_REFERENCES") != nullptr || !fs::exists(reference)) {
        Engine::WritePng(image, reference);
    }
    const Engine::Image expected = Engine::ReadPng(reference);
    ASSERT_EQ(expected.Width, image.Width);
    long total = 0;
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) total += std::abs(int(image.Pixels[i]) - int(expected.Pixels[i]));
    // The average difference per colour byte must stay below one step of 255, which leaves room
    // for small rounding differences but not for a changed picture.
    EXPECT_LT(double(total) / double(image.Pixels.size()), 1.0) << "the picture matches the committed reference";
}

TEST_F(RendererTest, OverlayDrawsRoundedPanelsAndText) {
    auto window = HiddenWindow();
    Engine::Renderer renderer(*window, Log);
    Engine::Scene scene(Scheduler);
    Engine::DrawList2D overlay;
    // The panel runs from x = 20 to 160, so the text centred on x = 90 sits in its middle.
    overlay.Rect({20, 40}, {160, 120}, {0.95f, 0.55f, 0.1f, 1.0f}, 16.0f);
    overlay.Text("Heap 42", {90, 100}, 28.0f, {1.0f, 1.0f, 1.0f, 1.0f}, Engine::TextAlign::Center);
    renderer.Render(scene, &overlay);
    const Engine::Image image = renderer.ReadPixels();

    // The corner's arc has its centre at (36, 56) and a radius of 16. This pixel lies 15 away in
    // both directions, about 21.2 in all, and so falls outside the panel.
    const glm::u8vec4 corner = image.At(21, 41);  // cut away by the rounded corner
    const glm::u8vec4 edge = image.At(90, 45);    // inside, away from the text
    // The panel's colour in bytes: 0.95, 0.55 and 0.1 times 255 give about 242, 140 and 26.
    EXPECT_LT(Distance(edge, {242, 140, 26, 255}), 12) << "the panel has its colour";
    EXPECT_GT(Distance(corner, edge), 60) << "its corners are round";
    int glyphPixels = 0;
    const float width = renderer.Font().Measure("Heap 42", 28.0f);
    for (int y = 76; y < 102; ++y) {
        // White sums to 765 and the panel to about 408, so a limit of 700 counts only pixels
        // nearly covered by a glyph.
        for (int x = int(90 - width / 2); x < int(90 + width / 2); ++x) glyphPixels += Brightness(image.At(x, y)) > 700 ? 1 : 0;
    }
    EXPECT_GT(glyphPixels, 40) << "the label's box holds white glyph pixels";
    EXPECT_GT(width, 60.0f);
    EXPECT_LT(width, 140.0f);
}

TEST_F(RendererTest, DesktopGlFallbackDrawsTheSamePicture) {
    const Engine::Image es = Render(Engine::GlFlavour::Es3);
    const Engine::Image desktop = Render(Engine::GlFlavour::Desktop33);
    ASSERT_EQ(es.Pixels.size(), desktop.Pixels.size());
    long total = 0;
    int far = 0;
    for (std::size_t i = 0; i < es.Pixels.size(); ++i) {
        const int d = std::abs(int(es.Pixels[i]) - int(desktop.Pixels[i]));
        total += d;
        far += d > 24 ? 1 : 0;
    }
    EXPECT_LT(double(total) / double(es.Pixels.size()), 1.0);
    // The average alone could hide a few badly wrong spots, so at most one colour byte in 200 may
    // differ by more than 24.
    EXPECT_LT(far, int(es.Pixels.size() / 200)) << "only edge pixels may differ";
}

TEST_F(RendererTest, MeshesOutOfViewAreLeftOutOfThePicture) {
    const Engine::Image alone = Render(Engine::GlFlavour::Es3);
    // A copy, because the next Render replaces Stats.
    const Engine::RenderStats aloneStats = Stats;
    // No flavour is named, so this overload falls back to ES 3.0, the same as the picture above;
    // the exact comparison of pixels below relies on that.
    const Engine::Image withOthers = Render([this](Engine::Scene& scene) {
        BuildScene(scene);
        // Behind the camera (its shadow too), far to the left, high above.
        AddMesh(scene, {Engine::MeshShape::Box, glm::vec3(1.0f), 0.5f, 1.0f, {200, 200, 40}}, {0.0f, 0.5f, -14.0f});
        AddMesh(scene, {Engine::MeshShape::Sphere, glm::vec3(1.0f), 1.5f, 1.0f, {40, 200, 40}}, {-40.0f, 1.5f, 2.0f});
        AddMesh(scene, {Engine::MeshShape::Capsule, glm::vec3(1.0f), 0.3f, 1.2f, {40, 200, 200}}, {0.0f, 40.0f, 4.0f});
        AddMesh(scene, {Engine::MeshShape::Plane, glm::vec3(3.0f, 0.0f, 3.0f), 0.5f, 1.0f, {250, 250, 250}},
                {30.0f, 0.01f, 0.0f});
    });
    EXPECT_EQ(Stats.Objects, aloneStats.Objects) << "only the meshes in view are drawn";
    EXPECT_EQ(Stats.Triangles, aloneStats.Triangles) << "their shadows neither";
    EXPECT_EQ(withOthers.Pixels, alone.Pixels) << "and nothing in the picture changes";
}

TEST_F(RendererTest, TheHighestPlaneShowsAndOfEqualOnesTheLaterInTheScene) {
    const Engine::Rgb yellow{250, 220, 40}, red{220, 30, 30}, blue{30, 60, 230};
    const Engine::Image image = Render([&](Engine::Scene& scene) {
        BuildScene(scene);
        // This small plane covers x from 0.7 to 1.7 and z from -2.7 to -1.7, within the two large
        // ones, which reach from -4 to 4 in x and from -3.5 to 0.5 in z. The samples below are
        // chosen from these bounds: the second lies on the large planes only, the third in front
        // of them all at z = -4.5.
        AddMesh(scene, {Engine::MeshShape::Plane, glm::vec3(1.0f, 0.0f, 1.0f), 0.5f, 1.0f, yellow},
                {1.2f, 0.02f, -2.2f});
        AddMesh(scene, {Engine::MeshShape::Plane, glm::vec3(8.0f, 0.0f, 4.0f), 0.5f, 1.0f, red}, {0.0f, 0.01f, -1.5f});
        AddMesh(scene, {Engine::MeshShape::Plane, glm::vec3(8.0f, 0.0f, 4.0f), 0.5f, 1.0f, blue}, {0.0f, 0.01f, -1.5f});
    });
    const glm::u8vec4 high = At(image, {1.2f, 0.0f, -2.2f});
    const glm::u8vec4 equal = At(image, {-1.0f, 0.0f, -2.5f});
    const glm::u8vec4 ground = At(image, {0.0f, 0.0f, -4.5f});
    EXPECT_GT(int(high.r), int(high.b) + 100) << "the higher plane, though first in the scene, is on top";
    // The red plane would pass the check above too; its green and blue are both 30, so only this
    // one tells yellow from red.
    EXPECT_GT(int(high.g), int(high.b) + 100);
    EXPECT_GT(int(equal.b), int(equal.r) + 100) << "of two planes at one height the later shows";
    EXPECT_GT(int(ground.g), int(ground.r)) << "past the planes the renderer's own ground shows";
    EXPECT_GT(int(ground.g), int(ground.b));
    const glm::ivec2 boxTop = Project({0.0f, 1.0f, 0.0f});
    const glm::u8vec4 box = image.At(boxTop.x, boxTop.y + 2);
    EXPECT_GT(int(box.r), int(box.b) + 80) << "the red box stands on the planes, not under them";
}

// A frame is fenced after its swap, and the game waits for the one before
// it: never more than two frames go unfinished, whatever the swap does
// (llvmpipe's offscreen one waits for nothing), and every frame handed over
// is known finished once the GL has drawn it.
TEST_F(RendererTest, FramesAreFencedAndNoMoreThanTwoGoUnfinished) {
    for (const auto flavour : {Engine::GlFlavour::Es3, Engine::GlFlavour::Desktop33}) {
        SCOPED_TRACE(flavour == Engine::GlFlavour::Es3 ? "ES 3.0" : "desktop GL 3.3");
        auto window = HiddenWindow(flavour);
        Engine::Renderer renderer(*window, Log);
        Engine::Scene scene(Scheduler);
        BuildScene(scene);
        for (int frame = 1; frame <= 40; ++frame) {
            renderer.Render(scene);
            window->SwapBuffers();
            // The argument is how many frames may still be unfinished on return. With 1, after
            // frame 5 at least 4 are finished. The call comes after the swap so that the fence
            // covers the whole frame.
            renderer.EndFrame(1);
            const Engine::FrameProgress& gpu = renderer.Progress();
            ASSERT_EQ(gpu.Submitted, frame);
            EXPECT_LE(gpu.InFlight, 2);
            EXPECT_GE(gpu.Finished, frame - 1) << "the frame before is done before the next one starts";
            EXPECT_LE(gpu.Finished, gpu.Submitted);
        }
        // None at all where the driver draws at the swap (llvmpipe with no
        // threads of its own, as the tests run it).
        EXPECT_LE(renderer.Progress().MaxInFlight, 2);
        // One more frame after the 40 of the loop, this time with no unfinished frame allowed, so
        // both counts must come to 41.
        renderer.Render(scene);
        window->SwapBuffers();
        renderer.EndFrame(0);
        EXPECT_EQ(renderer.Progress().Finished, 41) << "waiting for none unfinished waits for them all";
        EXPECT_EQ(renderer.Progress().Submitted, 41);
    }
}

}  // namespace

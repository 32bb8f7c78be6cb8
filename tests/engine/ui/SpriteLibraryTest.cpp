/*
 * Checks how images get their pictures by reference: setting a sprite name on an image asks the
 * library, which loads through an asset loader and has the outcome after the next frame. Until
 * then, and for good when the load fails, the image draws nothing. The tests count loads, log
 * lines and the items in a draw list, so a repeated load or a coloured box drawn in place of a
 * missing picture is noticed. The fixture serves files from memory; the last test reads the real
 * content folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/FileAssetLoader.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ImageDecoder.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiFixture.h"
#include "support/ShippedContent.h"

namespace {

constexpr const char* Apple = "images/icons/apple.png";

// A library loading through a memory loader that holds one real icon (the
// shipped apple's bytes) and a file that is not a picture.
class SpriteLibraryTest : public Testing::UiFixture {
protected:
    // Builds the chain from the bottom up: the picture decoder is registered, the loader is made
    // with the decoders, its files are added, and the library is pointed at it before a test names
    // a sprite.
    SpriteLibraryTest() {
        Engine::RegisterImageDecoder(Decoders);
        Assets = std::make_unique<Engine::MemoryAssetLoader>(Scheduler, Log, Decoders);
        Assets->AddFile(Apple, Testing::ShippedFile(Apple));
        Assets->AddFile("images/notes.png", "not a picture");
        Sprites.LoadThrough(*Assets, Log);
    }

    // Covers 40 by 40 pixels from (10, 10), so it is drawn up to (50, 50). The load is asked for
    // as soon as the sprite is set, with no frame or draw needed.
    Engine::UiImage& Icon(const std::string& name, const std::string& sprite) {
        auto& image = Place(name, {0, 0}, {0, 0}, {10, 10}, {40, 40}).AddComponent<Engine::UiImage>(&Sprites);
        image.SetSprite(sprite);
        return image;
    }
    // Starts from an empty list each time, so the items are those of a single drawing pass.
    Engine::DrawList2D Drawn() {
        Engine::DrawList2D list;
        Root.Draw(list);
        return list;
    }

    // Members are destroyed in reverse order: the library first, then the loader it loads through,
    // then the decoders.
    Engine::AssetDecoders Decoders;
    std::unique_ptr<Engine::MemoryAssetLoader> Assets;
    Engine::SpriteLibrary Sprites;
};

TEST_F(SpriteLibraryTest, APictureLoadsOnceOnAskingAndShowsInALaterFrame) {
    Engine::UiImage& first = Icon("First", Apple);
    Engine::UiImage& second = Icon("Second", Apple);
    EXPECT_EQ(Assets->LoadCount(), 1u) << "one load for every image naming it";
    EXPECT_TRUE(Sprites.IsLoading(Apple));
    EXPECT_TRUE(Drawn().Items().empty()) << "nothing while it loads, not a box";

    // The frame in which the load is delivered. The picture is not there before it, even though
    // the bytes are already in memory.
    Loop.RunFrames(1);
    const Engine::Sprite* apple = Sprites.Find(Apple);
    ASSERT_NE(apple, nullptr);
    ASSERT_NE(apple->Picture, nullptr);
    EXPECT_EQ(apple->Size, glm::vec2(96, 96)) << "the picture's own pixels";
    EXPECT_EQ(apple->Picture->At(0, 0).a, 0) << "decoded with its transparency";
    EXPECT_EQ(first.CurrentSprite(), *apple);
    EXPECT_EQ(second.CurrentSprite(), *apple);
    EXPECT_EQ(Assets->LiveHandles(), 0u) << "the library keeps the picture, not the load";

    const Engine::DrawList2D list = Drawn();
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].Type, Engine::DrawList2D::Item::Kind::Image);
    EXPECT_EQ(list.Items()[0].Picture, apple->Picture);
    EXPECT_EQ(list.Items()[0].Min, glm::vec2(10, 10));
    EXPECT_EQ(list.Items()[0].Max, glm::vec2(50, 50)) << "stretched over its rectangle";
    // Named after the picture has come, unlike the first two, which shared a load still on its
    // way.
    Icon("Third", Apple);
    EXPECT_EQ(Assets->LoadCount(), 1u) << "a loaded picture is not loaded again";
}

TEST_F(SpriteLibraryTest, NativeSizeWaitsForThePictureAndKeepsTheAnchorsCentre) {
    Engine::UiImage& image = Icon("Icon", Apple);
    auto* rect = image.Object().GetComponent<Engine::RectTransform>();
    // The anchors lie 0.2 apart on both axes, so it shows when they are drawn together at the end.
    rect->AnchorMin = {0.2f, 0.4f};
    rect->AnchorMax = {0.4f, 0.6f};
    // The refusal is for now: the image remembers the wish, and a layout after the picture has
    // come carries it out.
    EXPECT_FALSE(image.SetNativeSize()) << "not there yet";
    EXPECT_TRUE(image.KeepsNativeSize());
    Root.Layout();
    EXPECT_EQ(rect->AnchorMin, glm::vec2(0.2f, 0.4f)) << "nothing changes before the picture comes";
    Loop.RunFrames(1);
    Root.Layout();
    EXPECT_EQ(rect->Size, glm::vec2(96, 96));
    // The anchors now meet in one point, and the size is the picture's own.
    EXPECT_EQ(rect->AnchorMin, rect->AnchorMax);
    EXPECT_EQ(ScreenOf(image.Object()).Size(), glm::vec2(96, 96)) << "laid out at that size in the same pass";
}

// Whatever the reason, an image naming a sprite that cannot be shown draws
// nothing, however often it is drawn, and the log says so once.
TEST_F(SpriteLibraryTest, ASpriteThatCannotBeShownDrawsNothingAndIsLoggedOnce) {
    const struct {
        const char* Why;
        const char* Reference;
    } cases[] = {
        {"no such file", "images/icons/unicorn.png"},
        {"not a picture", "images/notes.png"},
        {"climbs out of the content", "../outside.png"},
        {"absolute", "/tmp/outside.png"},
    };
    for (const auto& c : cases) {
        Log.Clear();
        Engine::UiImage& one = Icon("One", c.Reference);
        Engine::UiImage& other = Icon("Other", c.Reference);
        // A strong colour on purpose: falling back to a plain box would put a red item in the
        // list.
        one.Color = other.Color = {1, 0, 0, 1};
        // Several frames, each with a draw, so a failure that was tried or logged again on each
        // draw would add lines.
        for (int frame = 0; frame < 3; ++frame) {
            Loop.RunFrames(1);
            EXPECT_TRUE(Drawn().Items().empty()) << c.Why << ": never a box of its colour";
        }
        EXPECT_FALSE(one.CurrentSprite().Shows()) << c.Why;
        EXPECT_FALSE(Sprites.IsLoading(c.Reference)) << c.Why;
        int lines = 0;
        // Counts entries of any level that mention the reference. With the check for one warning
        // below, that leaves no second line of another kind.
        for (const auto& entry : Log.Entries()) lines += entry.Message.find(c.Reference) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << c.Why;
        EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, c.Reference), 1) << c.Why << ": as a warning";
        // Both images have to be gone before the next case, which expects an empty draw list from
        // its first frame. The extra frame lets the destruction take effect.
        one.Object().Destroy();
        other.Object().Destroy();
        Loop.RunFrames(1);
    }
}

TEST_F(SpriteLibraryTest, AnImageWithoutASpriteShowsItsColourAndAddedSpritesWinOverLoads) {
    auto& plain = Place("Plain", {0, 0}, {0, 0}, {0, 0}, {20, 20}).AddComponent<Engine::UiImage>(&Sprites);
    plain.Color = {0, 1, 0, 1};
    Engine::DrawList2D list = Drawn();
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0].Type, Engine::DrawList2D::Item::Kind::Rect) << "a coloured rectangle by design";
    // Removed so that the item counted below can be the icon's alone.
    plain.Object().Destroy();
    Loop.RunFrames(1);

    Engine::UiImage& icon = Icon("Icon", Apple);
    // The load that `Icon` asked for is still on its way here. The next frame would deliver it,
    // and must not replace the sprite added by hand.
    Sprites.Add(Apple, {.Texture = 7, .Size = {32, 32}, .Picture = nullptr});
    Loop.RunFrames(1);
    EXPECT_EQ(icon.CurrentSprite().Texture, 7u) << "the load that was on its way is dropped";
    list = Drawn();
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0].Texture, 7u);
}

TEST_F(SpriteLibraryTest, ThroughTheFileLoaderAReferenceIsAPathInTheContentFolder) {
    // The content folder of the source tree, whose path comes in as a macro, so this test depends
    // on the shipped files themselves.
    Engine::FileAssetLoader files(Scheduler, std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content", Decoders, Log);
    // A library of its own, declared after the loader it uses and so destroyed before it. The
    // fixture's library stays tied to the memory loader.
    Engine::SpriteLibrary library;
    library.LoadThrough(files, Log);
    // Asks without an image; one frame then settles both requests. The first names a picture in
    // the folder, and the second a file that cannot be loaded, which ends as a null sprite and one
    // warning.
    library.Request("images/levels/level2.png");
    library.Request("images/levels/level9.png");
    Loop.RunFrames(1);
    const Engine::Sprite* level2 = library.Find("images/levels/level2.png");
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->Size, glm::vec2(128, 128));
    EXPECT_EQ(library.Find("images/levels/level9.png"), nullptr);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "level9.png"), 1);
}

}  // namespace

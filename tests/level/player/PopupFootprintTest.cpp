#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "level/player/PopupFootprint.h"

namespace {

using Tidewren::ScreenBox;

// The game's text box is worked out without the font; it must hold what the
// renderer draws, centred on the label's point with the baseline 0.35 of
// the height below it, and not much more.
TEST(PopupFootprintTest, TheTextBoxHoldsTheInkTheRendererDrawsAndLittleMore) {
    const Engine::FontAtlas font = Engine::FontAtlas::Load(Engine::FontAtlas::DefaultFontFile);
    const glm::vec2 anchor{270.0f, 400.0f};
    for (const float height : {24.0f, 42.0f, 64.0f}) {
        for (const std::string text : {"+1", "+20", "+300", "+7777", "+1234567890"}) {
            const ScreenBox box = Tidewren::PopupFootprint::TextBox(text, height, anchor);
            const float advance = font.Measure(text, height);
            const glm::vec2 origin{anchor.x - advance * 0.5f, anchor.y + 0.35f * height};
            std::vector<Engine::GlyphQuad> quads;
            font.Layout(text, height, quads);
            ASSERT_FALSE(quads.empty());
            for (const Engine::GlyphQuad& quad : quads) {
                EXPECT_GE(origin.x + quad.Min.x, box.Min.x) << text << " at " << height;
                EXPECT_GE(origin.y + quad.Min.y, box.Min.y) << text << " at " << height;
                EXPECT_LE(origin.x + quad.Max.x, box.Max.x) << text << " at " << height;
                EXPECT_LE(origin.y + quad.Max.y, box.Max.y) << text << " at " << height;
            }
            EXPECT_LE(box.Width(), advance * 1.03f) << text << " at " << height;
            EXPECT_LE(box.Height(), 0.7f * height) << text << " at " << height;
        }
    }
}

}  // namespace

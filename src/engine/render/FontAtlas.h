#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace Engine {

// One quad of laid-out text: where it goes (pixels, y down, relative to the
// text's origin on its baseline) and which part of the atlas it shows (0..1).
struct GlyphQuad {
    glm::vec2 Min, Max;
    glm::vec2 UvMin, UvMax;
};

// A font baked once into an atlas picture (white glyphs in the alpha
// channel) for the characters U+0020 to U+00FF; others show as '?'.
class FontAtlas {
public:
    // The game's typeface, DejaVu Sans: from Debian's fonts-dejavu-core, and
    // on Android from the app's assets, where its build puts it beside the
    // content.
#if defined(__ANDROID__)
    static constexpr const char* DefaultFontFile = "fonts/DejaVuSans.ttf";
#else
    static constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif

    // Read through SDL's file I/O, so a relative name on Android is an
    // asset's. Throws std::runtime_error naming the file when it cannot be
    // read or baked.
    static FontAtlas Load(const std::filesystem::path& file, float bakedPixelHeight = 48.0f);

    const Image& Picture() const { return _atlas; }
    float BakedHeight() const { return _bakedHeight; }

    // Lays out UTF-8 `text` at `pixelHeight` starting at (0, 0) on the
    // baseline; returns the advance width. Appends to `quads`.
    float Layout(std::string_view text, float pixelHeight, std::vector<GlyphQuad>& quads) const;
    float Measure(std::string_view text, float pixelHeight) const;

private:
    struct Glyph {
        glm::vec2 UvMin, UvMax;
        glm::vec2 Offset, Size;  // at the baked height
        float Advance = 0;
    };
    FontAtlas() = default;
    const Glyph& Find(char32_t codepoint) const;

    Image _atlas;
    float _bakedHeight = 0;
    std::array<Glyph, 224> _glyphs{};
};

}  // namespace Engine

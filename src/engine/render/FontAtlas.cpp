/*
 * Bakes a font file once into a single atlas image and lays out text from it at any height by
 * scaling the baked metrics. Load fills the glyph table; Layout and Measure decode UTF-8 one code
 * point at a time and look each up through Find. Text is one line: there is no wrapping or
 * kerning, and a newline is looked up like any other character.
 */
#include "engine/render/FontAtlas.h"

#include <optional>
#include <stdexcept>

#include "engine/assets/internal/SdlFileRead.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace Engine {
namespace {

constexpr int FirstChar = 32;
constexpr int CharCount = 224;  // U+0020 .. U+00FF
constexpr int AtlasSize = 1024;
// DejaVu Sans is 740 kB; a file far above it is no font of ours.
constexpr std::uintmax_t MaxFontBytes = 64 * 1024 * 1024;

// The next code point of UTF-8 `text` at `i`; malformed bytes read as '?'.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would turn negative and fail
    // the range tests.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i++);
    if (first < 0x80) return first;
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : -1;
    // `i` is already past the lead byte, so even cut-off text moves forward and the callers' loops
    // end.
    if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size()) return U'?';
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them. For C3 A9 that is 3, then 3 * 64
    // + 41 = 233, U+00E9.
    char32_t codepoint = first & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char next = byte(i);
        // `i` stays on the offending byte, which is then read as the start of the next character.
        if ((next & 0xC0) != 0x80) return U'?';
        codepoint = (codepoint << 6) | (next & 0x3F);
        ++i;
    }
    return codepoint;
}

}  // namespace

FontAtlas FontAtlas::Load(const std::filesystem::path& file, float bakedPixelHeight) {
    const std::optional<std::string> bytes = ReadThroughSdl(file.string(), MaxFontBytes);
    if (!bytes) throw std::runtime_error("cannot open font " + file.string());
    const std::vector<unsigned char> ttf(bytes->begin(), bytes->end());
    std::vector<unsigned char> alpha(static_cast<std::size_t>(AtlasSize) * AtlasSize);
    std::vector<stbtt_bakedchar> baked(CharCount);
    const int rows = stbtt_BakeFontBitmap(ttf.data(), 0, bakedPixelHeight, alpha.data(), AtlasSize, AtlasSize,
                                          FirstChar, CharCount, baked.data());
    // stb returns a positive row count only if all the characters fitted, so a partly filled atlas
    // is refused as well.
    if (rows <= 0) throw std::runtime_error("cannot bake font " + file.string());

    FontAtlas font;
    font._bakedHeight = bakedPixelHeight;
    // White everywhere with the glyph coverage in alpha, so a tint alone decides the text's
    // colour.
    font._atlas = Image{AtlasSize, AtlasSize, std::vector<std::uint8_t>(alpha.size() * 4, 255)};
    for (std::size_t i = 0; i < alpha.size(); ++i) font._atlas.Pixels[i * 4 + 3] = alpha[i];
    const float scale = 1.0f / AtlasSize;
    for (int c = 0; c < CharCount; ++c) {
        const stbtt_bakedchar& b = baked[static_cast<std::size_t>(c)];
        Glyph& g = font._glyphs[static_cast<std::size_t>(c)];
        g.UvMin = {b.x0 * scale, b.y0 * scale};
        g.UvMax = {b.x1 * scale, b.y1 * scale};
        g.Offset = {b.xoff, b.yoff};
        g.Size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        g.Advance = b.xadvance;
    }
    return font;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
    // Anything outside the baked range shows as '?', control characters included; this also keeps
    // the index below within the table.
    if (codepoint < FirstChar || codepoint >= static_cast<char32_t>(FirstChar + CharCount)) codepoint = U'?';
    return _glyphs[codepoint - FirstChar];
}

// Quads are relative to the start of the baseline, y down, and are appended to `quads`; the result
// is the pen's final x. A font baked at 48 and laid out at 24 has its metrics halved.
float FontAtlas::Layout(std::string_view text, float pixelHeight, std::vector<GlyphQuad>& quads) const {
    const float scale = pixelHeight / _bakedHeight;
    float x = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& g = Find(NextCodepoint(text, i));
        // A space has no pixels: it adds no quad but still advances the pen.
        if (g.Size.x > 0 && g.Size.y > 0) {
            const glm::vec2 min{x + g.Offset.x * scale, g.Offset.y * scale};
            quads.push_back({min, min + g.Size * scale, g.UvMin, g.UvMax});
        }
        x += g.Advance * scale;
    }
    return x;
}

// Must sum the same advances as Layout, or centred and right-aligned text would be shifted.
float FontAtlas::Measure(std::string_view text, float pixelHeight) const {
    const float scale = pixelHeight / _bakedHeight;
    float x = 0;
    for (std::size_t i = 0; i < text.size();) x += Find(NextCodepoint(text, i)).Advance * scale;
    return x;
}

}  // namespace Engine

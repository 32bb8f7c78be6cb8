/*
 * Converts colours between three bytes and "#RRGGBB" text; the parser takes exactly seven
 * characters, so a short form, an alpha pair or a stray space gives nothing.
 */
#include "engine/scene/Color.h"

namespace Engine {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Rgb> ParseRgb(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigitValue(text[1 + 2 * i]);
        const int low = HexDigitValue(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        // Each digit is at most 15, so the sum is at most 15 * 16 + 15 = 255 and fits; "1A" gives
        // 1 * 16 + 10 = 26.
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

std::string FormatRgb(Rgb colour) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::uint8_t channel : {colour.R, colour.G, colour.B}) {
        text += digits[channel >> 4];
        text += digits[channel & 0x0F];
    }
    return text;
}

}  // namespace Engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// An opaque colour as content writes it, "#RRGGBB".
struct Rgb {
    std::uint8_t R = 255;
    std::uint8_t G = 255;
    std::uint8_t B = 255;
    bool operator==(const Rgb&) const = default;
};

// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(char c);

// "#RRGGBB" (either case) or nothing.
std::optional<Rgb> ParseRgb(std::string_view text);
// "#RRGGBB", upper case.
std::string FormatRgb(Rgb colour);

}  // namespace Engine

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Image.h"

// The level pictures shipped under content/images/levels/ are painted by
// these functions: small maps of each level. The test beside this header
// compares the shipped files with them and rewrites them when
// HEAPFIELD_PAINT_PICTURES is set in the environment. (The icons are drawn
// as SVG under art/icons/ and rendered by scripts/render-icons.sh.)
namespace Testing {

struct Rgb {
    std::uint8_t R, G, B;
};

inline void Fill(Engine::Image& image, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y < std::min(image.Height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.Width, x1); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                                   static_cast<std::size_t>(x)) * 4;
            image.Pixels[i] = c.R;
            image.Pixels[i + 1] = c.G;
            image.Pixels[i + 2] = c.B;
            image.Pixels[i + 3] = 255;
        }
    }
}

inline void Disc(Engine::Image& image, int cx, int cy, int r, Rgb c) {
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Fill(image, x, y, x + 1, y + 1, c);
        }
    }
}

inline Engine::Image Blank(int size) {
    Engine::Image image;
    image.Width = size;
    image.Height = size;
    image.Pixels.assign(static_cast<std::size_t>(size * size * 4), 0);
    return image;
}

// A map of a level seen from above: water, and one square per zone in its
// ground colour, the zones that start unlocked framed in white.
struct PictureZone {
    int X, Z;
    Rgb Ground;
    bool Unlocked;
};

inline Engine::Image PaintLevelPicture(const std::vector<PictureZone>& zones) {
    Engine::Image image = Blank(128);
    Fill(image, 0, 0, 128, 128, {79, 195, 247});
    int minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (const auto& z : zones) {
        minX = std::min(minX, z.X);
        maxX = std::max(maxX, z.X);
        minZ = std::min(minZ, z.Z);
        maxZ = std::max(maxZ, z.Z);
    }
    const int cell = 28;
    const int x0 = 64 - (maxX - minX + 1) * cell / 2;
    const int y0 = 64 - (maxZ - minZ + 1) * cell / 2;
    for (const auto& z : zones) {
        const int x = x0 + (z.X - minX) * cell;
        const int y = y0 + (maxZ - z.Z) * cell;  // north up
        if (z.Unlocked) Fill(image, x, y, x + cell, y + cell, {255, 255, 255});
        Fill(image, x + 2, y + 2, x + cell - 2, y + cell - 2, z.Ground);
    }
    return image;
}

}  // namespace Testing

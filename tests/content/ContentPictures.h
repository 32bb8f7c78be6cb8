#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "content/ResourceType.h"

// The pictures shipped under content/images/ are painted by these functions:
// flat resource icons and small maps of each level. The test beside this
// header compares the shipped files with them and rewrites them when
// HEAPFIELD_PAINT_PICTURES is set in the environment.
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

// A round badge: a fruit (disc with a leaf) or an animal face (head, ears, eyes).
inline Engine::Image PaintResourceIcon(Tidewren::ResourceType type) {
    using Tidewren::ResourceType;
    struct Look {
        ResourceType Type;
        Rgb Body, Accent;
    };
    const Look looks[] = {
        {ResourceType::Apple, {229, 57, 53}, {67, 160, 71}},     {ResourceType::Orange, {251, 140, 0}, {67, 160, 71}},
        {ResourceType::Berry, {142, 36, 170}, {67, 160, 71}},    {ResourceType::Pumpkin, {245, 124, 0}, {78, 125, 43}},
        {ResourceType::Cow, {245, 245, 245}, {59, 59, 59}},      {ResourceType::Fox, {240, 138, 36}, {255, 255, 255}},
        {ResourceType::Rabbit, {217, 203, 184}, {244, 182, 194}}, {ResourceType::Chicken, {255, 255, 255}, {229, 57, 53}},
        {ResourceType::Pig, {247, 168, 184}, {229, 124, 147}},   {ResourceType::Dog, {176, 122, 71}, {93, 58, 26}},
        {ResourceType::Cat, {158, 158, 158}, {255, 183, 77}},    {ResourceType::Panda, {255, 255, 255}, {33, 33, 33}},
        {ResourceType::Coala, {141, 157, 166}, {55, 71, 79}},
    };
    Engine::Image image = Blank(64);
    Disc(image, 32, 32, 31, {255, 248, 225});
    for (const auto& look : looks) {
        if (look.Type != type) continue;
        const auto value = static_cast<std::int32_t>(type);
        if (value >= 20) {
            Disc(image, 32, 36, 20, look.Body);
            Fill(image, 31, 10, 34, 18, {121, 85, 72});
            Disc(image, 40, 14, 5, look.Accent);
        } else {
            Disc(image, 18, 18, 8, look.Accent);
            Disc(image, 46, 18, 8, look.Accent);
            Disc(image, 32, 34, 20, look.Body);
            Disc(image, 24, 30, 3, {33, 33, 33});
            Disc(image, 40, 30, 3, {33, 33, 33});
            Disc(image, 32, 42, 5, look.Accent);
        }
    }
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

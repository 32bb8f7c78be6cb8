#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace Engine {

// A texture the renderer holds (an uploaded picture); 0 is none.
using TextureId = std::uint32_t;

enum class TextAlign { Left, Center, Right };

// What to draw over the world this frame, in window pixels (origin top
// left, y down), in order: rounded panels, text in the game's font, images.
class DrawList2D {
public:
    struct Item {
        enum class Kind { Rect, Text, Image } Type;
        glm::vec2 Min{0.0f}, Max{0.0f};  // Rect, Image; Text: Min is the anchor on the baseline
        glm::vec4 Color{1.0f};
        float Radius = 0;      // Rect corners
        float TextHeight = 0;  // Text
        TextAlign Align = TextAlign::Left;
        std::string Text;
        TextureId Texture = 0;
        // Image: a picture the renderer uploads itself (and keeps while the
        // picture lives) instead of a texture uploaded beforehand.
        std::shared_ptr<const Engine::Image> Picture;
        // Image: radians clockwise on screen about the rectangle's centre.
        float Rotation = 0.0f;
    };

    void Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, float cornerRadius = 0.0f) {
        _items.push_back({Item::Kind::Rect, min, max, color, cornerRadius, 0, TextAlign::Left, {}, 0, nullptr, 0.0f});
    }
    void Text(std::string text, glm::vec2 baselineAnchor, float pixelHeight, glm::vec4 color,
              TextAlign align = TextAlign::Left) {
        _items.push_back({Item::Kind::Text, baselineAnchor, baselineAnchor, color, 0, pixelHeight, align,
                          std::move(text), 0, nullptr, 0.0f});
    }
    // `rotation`: radians clockwise on screen about the rectangle's centre.
    void Image(TextureId texture, glm::vec2 min, glm::vec2 max, glm::vec4 tint = glm::vec4(1.0f),
               float rotation = 0.0f) {
        _items.push_back({Item::Kind::Image, min, max, tint, 0, 0, TextAlign::Left, {}, texture, nullptr, rotation});
    }
    // A picture, alpha-blended and multiplied by `tint`; the renderer uploads
    // it the first time it is drawn. A null picture adds nothing.
    void Picture(std::shared_ptr<const Engine::Image> picture, glm::vec2 min, glm::vec2 max,
                 glm::vec4 tint = glm::vec4(1.0f), float rotation = 0.0f) {
        if (!picture) return;
        _items.push_back(
            {Item::Kind::Image, min, max, tint, 0, 0, TextAlign::Left, {}, 0, std::move(picture), rotation});
    }

    const std::vector<Item>& Items() const { return _items; }
    void Clear() { _items.clear(); }

private:
    std::vector<Item> _items;
};

}  // namespace Engine

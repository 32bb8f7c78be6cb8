#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/DrawList2D.h"

namespace Engine {

// A picture the UI can show: an uploaded texture and its size in pixels
// (an image's "native size").
struct Sprite {
    TextureId Texture = 0;
    glm::vec2 Size{0.0f};
    bool operator==(const Sprite&) const = default;
};

// Sprites by the names templates use ("icons/apple"). Filled by whoever
// uploads the textures (the renderer's LoadTexture); images look names up
// when they are drawn, so a sprite added after a template was instantiated
// still shows.
class SpriteLibrary {
public:
    // Replaces a sprite of the same name.
    void Add(std::string name, Sprite sprite) { _sprites[std::move(name)] = sprite; }
    const Sprite* Find(std::string_view name) const {
        const auto it = _sprites.find(name);
        return it == _sprites.end() ? nullptr : &it->second;
    }
    std::size_t Size() const { return _sprites.size(); }

private:
    std::map<std::string, Sprite, std::less<>> _sprites;
};

}  // namespace Engine

#pragma once

#include <map>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/internal/GlFunctions.h"

namespace Engine {

// The textures of pictures handed to the 2D overlay by pointer
// (DrawList2D::Picture): uploaded the first time a picture is drawn, kept
// while the picture lives, given back once it is gone.
//
// UI pictures are drawn smaller than they are (a 96-pixel icon in a 44-unit
// slot), so they get mipmaps; the colour of their opaque edges is spread
// into the fully transparent texels first, so that filtering fades an edge
// out instead of darkening it towards the black of empty pixels.
class PictureTextures {
public:
    explicit PictureTextures(const Gl::Functions& gl) : _gl(gl) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    GLuint TextureFor(const std::shared_ptr<const Image>& picture);
    // Deletes the textures of pictures nobody holds any more.
    void DropUnused();
    std::size_t Count() const { return _textures.size(); }

private:
    struct Entry {
        std::weak_ptr<const Image> Picture;
        GLuint Texture = 0;
    };
    GLuint Upload(const Image& picture);

    const Gl::Functions& _gl;
    std::map<const Image*, Entry> _textures;
};

// `picture` with the colour of each fully transparent pixel taken from its
// nearest opaque neighbours (alpha stays 0), a few pixels deep.
Image BleedEdgeColours(const Image& picture);

}  // namespace Engine

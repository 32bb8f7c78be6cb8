#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/internal/GlFunctions.h"
#include "engine/render/internal/PictureTextures.h"

namespace Engine {

// Draws a DrawList2D with one shader: rounded rectangles by their distance
// field, text from the font atlas, images (uploaded textures, or pictures it
// uploads itself); consecutive items on the same texture share a draw call.
class Canvas2D {
public:
    Canvas2D(const Gl::Functions& gl, const std::string& versionLine, const FontAtlas& font, GLuint fontTexture);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Returns the draw calls made.
    int Draw(const DrawList2D& list, glm::ivec2 framebuffer, float pixelScale);

private:
    struct Vertex {
        glm::vec2 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
        glm::vec4 Shape;  // position from the rect's centre, half size
        glm::vec2 Params;  // corner radius, mode (0 rect, 1 text, 2 image)
    };
    // `rotation` turns the corners about the centre, radians clockwise on
    // screen; the shape keeps its own unturned frame.
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float radius,
              float mode, float rotation = 0.0f);
    void Flush(GLuint texture, int& calls);

    const Gl::Functions& _gl;
    const FontAtlas& _font;
    GLuint _fontTexture;
    GLuint _program = 0, _vao = 0, _vbo = 0;
    GLint _screenLocation = -1, _textureLocation = -1;
    std::vector<Vertex> _vertices;
    std::vector<GlyphQuad> _glyphs;
    PictureTextures _pictures;
};

}  // namespace Engine

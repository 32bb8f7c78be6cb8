/*
 * Draws a frame's 2D list as textured triangles with one shader program. Draw walks the items in
 * order and Quad turns them into vertices on the CPU; Flush uploads and draws what has gathered
 * whenever the next item needs another texture, and once more at the end. Batches are never
 * reordered, so later items cover earlier ones. Draw sets up the program, vertex array and buffer
 * that Flush relies on.
 */
#include "engine/render/internal/Canvas2D.h"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/internal/CanvasShader.h"
#include "engine/platform/internal/DriverAllocations.h"
#include "engine/render/internal/ShaderProgram.h"

namespace Engine {

Canvas2D::Canvas2D(const Gl::Functions& gl, const std::string& versionLine, const FontAtlas& font, GLuint fontTexture)
    : _gl(gl), _font(font), _fontTexture(fontTexture), _pictures(gl) {
    _program = Gl::BuildProgram(gl, versionLine, Shaders::CanvasVertex, Shaders::CanvasFragment);
    _screenLocation = gl.GetUniformLocation(_program, "uScreen");
    _textureLocation = gl.GetUniformLocation(_program, "uTexture");
    gl.GenVertexArrays(1, &_vao);
    gl.GenBuffers(1, &_vbo);
    // The vertex array records the attribute layout together with the buffer bound at each
    // VertexAttribPointer call, so both must be bound before the attributes are described.
    gl.BindVertexArray(_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    // Indices, component counts and offsets must agree with the vertex shader's inputs and with
    // Vertex; a change to one needs the others changed too.
    attribute(0, 2, offsetof(Vertex, Position));
    attribute(1, 2, offsetof(Vertex, Uv));
    attribute(2, 4, offsetof(Vertex, Color));
    attribute(3, 4, offsetof(Vertex, Shape));
    attribute(4, 2, offsetof(Vertex, Params));
    gl.BindVertexArray(0);
}

// Needs the GL context still current. The font texture was handed in and is not deleted here.
Canvas2D::~Canvas2D() {
    _gl.DeleteBuffers(1, &_vbo);
    _gl.DeleteVertexArrays(1, &_vao);
    _gl.DeleteProgram(_program);
}

// Appends one rectangle, turned about its centre. The corners' unrotated offsets and the half size
// travel along in Shape, so the fragment stage can work in the rectangle's own axes. Draw passes
// mode 0 for rects, 1 for text and 2 for images.
void Canvas2D::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float radius,
                    float mode, float rotation) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // With y down, a clockwise turn on screen is the usual rotation matrix.
    const float cosine = std::cos(rotation), sine = std::sin(rotation);
    const auto vertex = [&](glm::vec2 p, glm::vec2 uv) {
        const glm::vec2 local = p - centre;
        const glm::vec2 turned = centre + glm::vec2(cosine * local.x - sine * local.y, sine * local.x + cosine * local.y);
        return Vertex{turned, uv, color, glm::vec4(local, half), glm::vec2(radius, mode)};
    };
    const Vertex a = vertex(min, uvMin), b = vertex({max.x, min.y}, {uvMax.x, uvMin.y}), c = vertex(max, uvMax),
                 d = vertex({min.x, max.y}, {uvMin.x, uvMax.y});
    // Two triangles sharing the diagonal a-c; there is no index buffer, so those two corners are
    // stored twice.
    for (const Vertex& v : {a, b, c, a, c, d}) _vertices.push_back(v);
}

// An empty batch costs no draw call and is not counted. Clearing the vertices afterwards keeps
// their capacity for the next batch.
void Canvas2D::Flush(GLuint texture, int& calls) {
    if (_vertices.empty()) return;
    DriverAllocations driver;
    _gl.BindTexture(GL_TEXTURE_2D, texture);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                   GL_STREAM_DRAW);
    _gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _vertices.clear();
    ++calls;
}

int Canvas2D::Draw(const DrawList2D& list, glm::ivec2 framebuffer, float pixelScale) {
    // Comes before the early return so that unused pictures are dropped even in a frame that draws
    // nothing.
    _pictures.DropUnused();
    if (list.Items().empty()) return 0;
    int calls = 0;
    // Depth test and culling are still off when Draw returns, unlike blending; a pass that needs
    // them has to enable them itself.
    _gl.Disable(GL_DEPTH_TEST);
    _gl.Disable(GL_CULL_FACE);
    _gl.Enable(GL_BLEND);
    _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _gl.UseProgram(_program);
    const glm::vec2 screen = glm::vec2(framebuffer);
    _gl.Uniform2fv(_screenLocation, 1, glm::value_ptr(screen));
    _gl.Uniform1i(_textureLocation, 0);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindVertexArray(_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);

    // Rects use no texture; they join whatever batch is open.
    GLuint batchTexture = _fontTexture;
    // Rect, text, image, rect, text makes three calls: the first two share the font batch, the
    // second rect joins the image's batch, and the last text opens a new one.
    for (const auto& item : list.Items()) {
        // The list is in window pixels; pixelScale takes it to framebuffer pixels, the unit of
        // uScreen.
        const glm::vec2 min = item.Min * pixelScale, max = item.Max * pixelScale;
        switch (item.Type) {
            case DrawList2D::Item::Kind::Rect:
                Quad(min, max, {0, 0}, {0, 0}, item.Color, item.Radius * pixelScale, 0.0f);
                break;
            case DrawList2D::Item::Kind::Text: {
                if (batchTexture != _fontTexture) {
                    Flush(batchTexture, calls);
                    batchTexture = _fontTexture;
                }
                const float height = item.TextHeight * pixelScale;
                const float width = _font.Measure(item.Text, height);
                glm::vec2 origin = min;
                // The anchor is the text's middle or right end: for an anchor at x = 100 and a
                // width of 80, centred text starts at 60 and right-aligned text at 20.
                if (item.Align == TextAlign::Center) origin.x -= width * 0.5f;
                if (item.Align == TextAlign::Right) origin.x -= width;
                // Layout appends, so without this the previous text's glyphs would be drawn again.
                _glyphs.clear();
                _font.Layout(item.Text, height, _glyphs);
                for (const GlyphQuad& g : _glyphs) Quad(origin + g.Min, origin + g.Max, g.UvMin, g.UvMax, item.Color, 0.0f, 1.0f);
                break;
            }
            case DrawList2D::Item::Kind::Image: {
                // A picture takes precedence over a texture id.
                const GLuint texture = item.Picture ? _pictures.TextureFor(item.Picture) : item.Texture;
                if (batchTexture != texture) {
                    Flush(batchTexture, calls);
                    batchTexture = texture;
                }
                Quad(min, max, {0, 0}, {1, 1}, item.Color, 0.0f, 2.0f, item.Rotation);
                break;
            }
        }
    }
    // No texture change closes the last batch, so it is drawn here.
    Flush(batchTexture, calls);
    _gl.BindVertexArray(0);
    _gl.Disable(GL_BLEND);
    return calls;
}

}  // namespace Engine

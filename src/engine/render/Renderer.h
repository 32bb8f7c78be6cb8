#pragma once

#include <memory>

#include "engine/core/ILog.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FrameProgress.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"

namespace Engine {

class Scene;
class Window;

struct RenderStats {
    int Objects = 0;    // meshes drawn
    int DrawCalls = 0;  // instanced batches, ground and shadows included
    int Triangles = 0;
};

// Draws the active meshes of a scene through its camera (the first active
// Camera component, else a default view from above and behind the origin):
// sky, lit opaque meshes, ground planes, blob shadows, then faded meshes back
// to front, then the world labels and the 2D overlay in the game's font
// (DejaVu Sans). Meshes of one shape are drawn in one instanced call; those
// wholly outside the view, and their shadows, are left out.
class Renderer {
public:
    // Needs the window's GL context current; throws std::runtime_error when
    // GL cannot be loaded or a shader does not build.
    Renderer(Window& window, ILog& log, RenderSettings settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame into the window's back buffer; the caller swaps. `overlay`
    // is in window units (scaled to the framebuffer on high-DPI screens).
    void Render(const Scene& scene, const DrawList2D* overlay = nullptr);
    // Uploads a picture for DrawList2D::Image and WorldLabel::Image. (A
    // DrawList2D::Picture needs none: the overlay uploads it when drawn.)
    TextureId LoadTexture(const Image& image);
    const FontAtlas& Font() const;
    // What the last Render drew, read back from the GL (slow: screenshots, tests).
    Image ReadPixels() const;

    // Waits until the GL has drawn everything submitted (benchmarks).
    void Finish() const;
    // After the swap: fences the frame just drawn, then waits until no more
    // than `maxUnfinished` frames are still being drawn, so that a window
    // runs at most a frame or two ahead of the GPU whatever its swap does.
    void EndFrame(int maxUnfinished);
    const FrameProgress& Progress() const;
    RenderStats Stats() const;
    RenderSettings& Settings();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine

#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/ILog.h"

namespace Engine {

class MainLoop;
class InputQueue;

enum class GlFlavour {
    // OpenGL ES 3.0, else desktop OpenGL 3.3 core.
    Auto,
    Es3,
    Desktop33,
};

struct WindowSettings {
    int Width = 540;  // portrait 9:16
    int Height = 960;
    std::string Title = "Heapfield";
    // Not shown on screen: headless screenshots and render tests (use with
    // SDL_VIDEODRIVER=offscreen where there is no display).
    bool Hidden = false;
    // Swap with the display's refresh: adaptive vsync where the driver has it
    // (a late frame shows at once rather than a whole refresh later), else
    // plain vsync.
    bool VSync = true;
    GlFlavour Flavour = GlFlavour::Auto;
};

// The game's window with its GL context (SDL2). High-DPI aware and resizable.
class Window {
public:
    // Throws std::runtime_error with SDL's reason when no window or context
    // can be made.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, ILog& log);
    virtual ~Window() = default;

    // Phase 1: turns window events into loop lifecycle calls (focus, background,
    // quit) and pushes pointer and key events into `input` (may be null).
    virtual void PollEvents(MainLoop& loop, InputQueue* input) = 0;
    virtual void SwapBuffers() = 0;
    // The swap interval the driver took: -1 adaptive vsync, 1 vsync, 0 none
    // (none asked for, or both refused). A driver may take one and still not
    // wait at the swap (llvmpipe offscreen).
    virtual int SwapInterval() const = 0;
    // The refresh rate of the window's display in Hz; 0 when it does not say.
    virtual int RefreshRate() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Size of the framebuffer in pixels (larger than the window on high-DPI screens).
    virtual glm::ivec2 DrawableSize() const = 0;
    // Window size in screen units, which input positions use.
    virtual glm::ivec2 WindowSize() const = 0;
    virtual bool IsEs() const = 0;
    // The GL version string of the context.
    virtual std::string GlVersion() const = 0;
    // A GL entry point of this context.
    virtual void* GetProcAddress(const char* name) const = 0;
};

}  // namespace Engine

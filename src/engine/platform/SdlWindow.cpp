/*
 * Implements Window on SDL2. Construction starts SDL's video, tries the allowed kinds of GL
 * context in turn and settles the swap interval. After that, each PollEvents call drains SDL's
 * queue: lifecycle events go straight to the main loop, and what is left is translated into
 * pointer and key events for the input queue. Mouse and touch share one form, told apart by
 * pointer id and both placed in window units.
 */
#include <SDL.h>

#include <stdexcept>

#include "engine/input/InputQueue.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/platform/internal/DriverAllocations.h"

namespace Engine {
namespace {

class SdlWindow final : public Window {
public:
    SdlWindow(const WindowSettings& settings, ILog& log) : _log(log) {
        DriverAllocations driver;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        // Without these two hints SDL makes mouse events out of touches and touch events out of
        // the mouse, and one tap would reach the input queue twice, under two pointer ids.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A phone keeps the game upright whichever way it is turned.
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
        const bool tryEs = settings.Flavour != GlFlavour::Desktop33;
        const bool tryDesktop = settings.Flavour != GlFlavour::Es3;
        // ES goes first, so Auto falls back to desktop GL only when ES gave no context; Es3 and
        // Desktop33 each get a single attempt.
        if (tryEs) Open(settings, true);
        if (_context == nullptr && tryDesktop) Open(settings, false);
        if (_context == nullptr) {
            // The destructor does not run when a constructor throws, so the subsystems started
            // above are released here. A failed Open has already cleaned up its own window. With
            // two failed attempts, the message carries the reason of the second.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("cannot create an OpenGL ES 3.0 or OpenGL 3.3 context: " + _lastError);
        }
        // Comes after Open because a swap interval applies to the current context, and
        // SDL_GL_CreateContext makes the new one current.
        _swapInterval = ChooseSwapInterval(settings.VSync);
        _log.Info("window " + std::to_string(settings.Width) + "x" + std::to_string(settings.Height) + ", " +
                  GlVersion() + ", " + SwapIntervalName(_swapInterval) + ", display " +
                  (RefreshRate() > 0 ? std::to_string(RefreshRate()) + " Hz" : std::string("of unknown refresh")));
    }

    ~SdlWindow() override {
        DriverAllocations driver;
        // The context goes before the window it was created for.
        if (_context != nullptr) SDL_GL_DeleteContext(_context);
        if (_window != nullptr) SDL_DestroyWindow(_window);
        // SDL's video stays up until the process ends: a later window (a test,
        // a screenshot) starts fast, and the GL driver stays loaded, so that a
        // leak checker at exit can still name the driver's own memory.
    }

    void PollEvents(MainLoop& loop, InputQueue* input) override {
        // Cleared even when no event is waiting, so the queue never carries a previous poll's
        // input into this one.
        if (input != nullptr) input->Clear();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) Handle(event, loop, input);
    }

    void SwapBuffers() override {
        DriverAllocations driver;
        SDL_GL_SwapWindow(_window);
    }
    int SwapInterval() const override { return _swapInterval; }
    int RefreshRate() const override {
        SDL_DisplayMode mode;
        // A failed query and a display that reports no rate both come out as 0.
        if (SDL_GetWindowDisplayMode(_window, &mode) != 0) return 0;
        return mode.refresh_rate;
    }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(_window, title.c_str()); }

    glm::ivec2 DrawableSize() const override {
        glm::ivec2 size;
        SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
        return size;
    }
    glm::ivec2 WindowSize() const override {
        glm::ivec2 size;
        SDL_GetWindowSize(_window, &size.x, &size.y);
        return size;
    }
    bool IsEs() const override { return _es; }
    std::string GlVersion() const override {
        using GetString = const unsigned char* (*)(unsigned);
        // Looked up through SDL, so this code links to no GL library itself. It asks the context
        // that is current at the time of the call.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* version = getString ? getString(0x1F02 /* GL_VERSION */) : nullptr;
        return version ? reinterpret_cast<const char*>(version) : "unknown GL";
    }
    void* GetProcAddress(const char* name) const override { return SDL_GL_GetProcAddress(name); }

private:
    // Tries adaptive vsync (-1), then plain vsync (1), and returns the first that SDL accepts.
    // When both are refused, or vsync is not wanted, it turns waiting off and returns 0.
    static int ChooseSwapInterval(bool vsync) {
        if (vsync) {
            for (int interval : {-1, 1}) {
                if (SDL_GL_SetSwapInterval(interval) == 0) return interval;
            }
        }
        SDL_GL_SetSwapInterval(0);
        return 0;
    }
    static std::string SwapIntervalName(int interval) {
        switch (interval) {
            case -1: return "adaptive vsync";
            case 1: return "vsync";
            default: return "no vsync";
        }
    }

    // Makes one attempt at a window with an ES 3.0 or a 3.3 core context. It reports failure by
    // leaving _context null and the reason in _lastError, so that the constructor can try the
    // other kind.
    void Open(const WindowSettings& settings, bool es) {
        // Drops what an earlier attempt set. The attributes must be in place before
        // SDL_CreateWindow, which picks the window's pixel format from them; this is why each
        // attempt makes a window of its own.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.Hidden) flags |= SDL_WINDOW_HIDDEN;
#if defined(__ANDROID__)
        flags |= SDL_WINDOW_FULLSCREEN;  // no status or navigation bar over the game
#endif
        _window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.Width, settings.Height, flags);
        if (_window == nullptr) {
            // Copied at once, as later SDL calls may overwrite SDL's own error text.
            _lastError = SDL_GetError();
            return;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr) {
            _lastError = SDL_GetError();
            // Taken down again so that a second attempt starts with no window and none is leaked.
            SDL_DestroyWindow(_window);
            _window = nullptr;
            return;
        }
        _es = es;
    }

    // Lifecycle events are handled with or without an input queue; everything else is dropped when
    // `input` is null. Resizes need no case, since DrawableSize and WindowSize ask SDL on each
    // call.
    void Handle(const SDL_Event& event, MainLoop& loop, InputQueue* input) {
        switch (event.type) {
            case SDL_QUIT: loop.Quit(); break;
            case SDL_APP_TERMINATING: loop.Quit(); break;  // the system ends the app: the quit's save
            case SDL_APP_WILLENTERBACKGROUND: loop.SetInBackground(true); break;
            case SDL_APP_DIDENTERFOREGROUND: loop.SetInBackground(false); break;
            case SDL_APP_LOWMEMORY: loop.ReportLowMemory(); break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: loop.SetFocused(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: loop.SetFocused(true); break;
                    // A minimised desktop window is treated like a phone app sent to the
                    // background.
                    case SDL_WINDOWEVENT_MINIMIZED: loop.SetInBackground(true); break;
                    case SDL_WINDOWEVENT_RESTORED: loop.SetInBackground(false); break;
                    default: break;
                }
                break;
            default:
                if (input != nullptr) Translate(event, *input);
                break;
        }
    }

    // Turns one SDL event into at most one InputEvent; kinds not listed push nothing.
    void Translate(const SDL_Event& event, InputQueue& input) const {
        using Kind = InputEvent::Kind;
        // Finger positions arrive as fractions of the window and are scaled by this to match the
        // mouse: in a 540 by 960 window, (0.5, 0.25) becomes (270, 240).
        const glm::vec2 windowSize = WindowSize();
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) return;
                input.Push({event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, 0,
                            {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, {}});
                return;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held, so hovering sends no
                // PointerMove.
                if ((event.motion.state & SDL_BUTTON_LMASK) == 0) return;
                input.Push({Kind::PointerMove, 0,
                            {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, {}});
                return;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Kind kind = event.type == SDL_FINGERDOWN   ? Kind::PointerDown
                                  : event.type == SDL_FINGERUP ? Kind::PointerUp
                                                               : Kind::PointerMove;
                // Finger ids start above the mouse's pointer 0.
                input.Push({kind, static_cast<std::int64_t>(event.tfinger.fingerId) + 1,
                            {event.tfinger.x * windowSize.x, event.tfinger.y * windowSize.y}, {}});
                return;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system's auto-repeat is dropped, so a held key gives one KeyDown.
                if (event.key.repeat != 0) return;
                input.Push({event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, 0, {},
                            SDL_GetKeyName(event.key.keysym.sym)});
                return;
            default: return;
        }
    }

    ILog& _log;
    // Outside Open, the window and the context are either both set or both null.
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _es = false;
    int _swapInterval = 0;
    std::string _lastError;
};

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, ILog& log) {
    return std::make_unique<SdlWindow>(settings, log);
}

}  // namespace Engine

/*
 * Draws a session into a hidden window and reads the pixels back into _last, which Write saves as
 * a PNG. The loop's Render hook calls RenderNow from construction to destruction, so the session
 * must outlive this object.
 */
#include "app/ScreenCapture.h"

#include <cstdlib>

#include "app/GameSession.h"
#include "app/CommandLine.h"
#include "engine/ui/UiRoot.h"

namespace Heapfield {

ScreenCapture::ScreenCapture(GameSession& session, Engine::ILog& log, int width, int height)
    : _session(session), _log(log) {
    // With no display the same renderer runs on SDL's offscreen driver.
    if (!HasDisplay(ProcessEnvironment())) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The video driver has to be chosen before Window::Create. The 0 passed to setenv keeps a
    // driver the environment already names.
    Engine::WindowSettings settings;
    settings.Width = width;
    settings.Height = height;
    settings.Hidden = true;
    settings.VSync = false;
    _window = Engine::Window::Create(settings, log);
    _renderer = std::make_unique<Engine::Renderer>(*_window, log);
    session.Loop().Hooks().Render = [this] { RenderNow(); };
}

// The hook captures this, and left in place it would call into a destroyed object.
ScreenCapture::~ScreenCapture() { _session.Loop().Hooks().Render = nullptr; }

void ScreenCapture::RenderNow() {
    Engine::DrawList2D overlay;
    _session.Ui().SetScreenSize(_window->WindowSize());
    _session.Ui().Draw(overlay);
    _session.DrawOverlay(overlay);
    _renderer->Render(_session.World(), &overlay);
    _last = _renderer->ReadPixels();
}

bool ScreenCapture::Write(const std::filesystem::path& file) {
    // Before the first rendered frame there is no picture, so one is made now and *_last below is
    // valid.
    if (!_last) RenderNow();
    try {
        Engine::WritePng(*_last, file);
        _log.Info("screenshot written to " + file.string());
        return true;
    } catch (const std::exception& error) {
        _log.Error(error.what());
        return false;
    }
}

}  // namespace Heapfield

#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/ILog.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace Heapfield {

class GameSession;

// Renders frames of a headless run offscreen (a hidden window; with no
// display SDL's offscreen driver) when the loop asks for it, keeping the last
// picture for Write.
class ScreenCapture {
public:
    // Frames of `width` x `height` window units.
    ScreenCapture(GameSession& session, Engine::ILog& log, int width, int height);
    ~ScreenCapture();

    void RenderNow();
    // Writes the last rendered frame; false (and logged) on failure.
    bool Write(const std::filesystem::path& file);

private:
    GameSession& _session;
    Engine::ILog& _log;
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::Renderer> _renderer;
    std::optional<Engine::Image> _last;
};

}  // namespace Heapfield

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/ui/UiElement.h"

namespace Engine {

class DrawList2D;
class InputQueue;
class Scene;
class SceneObject;

// How the canvas grows with the window. The canvas is laid out in canvas
// units; one canvas unit is Scale() window units.
enum class UiScaleMode {
    // Scale = window's shorter side / reference's shorter side: a phone in
    // portrait or landscape shows the UI at the same size, and the longer
    // side gets more (or less) room than the reference.
    ShorterSide,
    // Scale = window width / reference width.
    MatchWidth,
    // Scale = window height / reference height.
    MatchHeight,
};

struct UiRootSettings {
    // Portrait 9:16, as the game is drawn.
    glm::vec2 ReferenceResolution{540.0f, 960.0f};
    UiScaleMode ScaleMode = UiScaleMode::ShorterSide;
};

// Window units per canvas unit for a window of `screen` units.
float CanvasScale(const UiRootSettings& settings, glm::vec2 screen);

// The screen-space root of the UI: every UI object is a scene object below
// the root's object (templates are instantiated under it), laid out by its
// RectTransform inside its parent's rectangle; the root's rectangle is the
// whole canvas. Active objects are shown, parents before children, siblings
// in order (later ones on top).
//
// Per frame the app calls ProcessInput in phase 1, after the window (or an
// input script) filled the queue, and Draw in phase 7, handing the draw list
// to Renderer::Render. Both lay the tree out first, so input meets what the
// player sees and followers track the camera each rendered frame.
class UiRoot final : public Component {
public:
    explicit UiRoot(UiRootSettings settings = {}) : _settings(settings) {}

    const UiRootSettings& Settings() const { return _settings; }
    void SetSettings(const UiRootSettings& settings) { _settings = settings; }

    // The window size in window units (what input positions use); starts at
    // the reference resolution.
    void SetScreenSize(glm::vec2 size) { _screen = size; }
    glm::vec2 ScreenSize() const { return _screen ? *_screen : _settings.ReferenceResolution; }
    float Scale() const { return CanvasScale(_settings, ScreenSize()); }
    glm::vec2 CanvasSize() const { return ScreenSize() / Scale(); }
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / Scale(); }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * Scale(); }

    // Lays out every UI object for the current screen size and camera.
    void Layout();
    // Lays out, then gives this frame's pointer and key events to the
    // receivers (see UiElement::InputLayer).
    void ProcessInput(const InputQueue& input);
    // Lays out, then appends everything shown, in window units.
    void Draw(DrawList2D& out);
    // Lets go of every press whose release may never come (the game was
    // away): each pointer a receiver holds is cancelled (a button so held
    // does not click, a joystick stops steering), and every key held down is
    // released to the receivers.
    void ReleaseAll();

    // Whether `object` was laid out, with its RectTransform, by the latest
    // pass of this root: it is below the root and active.
    bool IsShown(const SceneObject& object) const;
    std::uint64_t LayoutPassCount() const { return _pass; }

    // `world` in window units (x, y) with its depth (z: 0 near .. 1 far,
    // outside when behind the camera or beyond its range), through the
    // scene's camera as the renderer uses it.
    glm::vec3 WorldToScreen(const glm::vec3& world) const;

private:
    struct Frame {
        UiRect Rect;  // in the frame's own units
        glm::vec2 Offset{0.0f};
        glm::vec2 Scale{1.0f};  // screen = Offset + Scale * point
    };
    struct Receiver {
        UiElement* Element;
        ObjectHandle Object;
        UiPlacement Placement;
        bool Visible;
    };
    struct Capture {
        std::int64_t Pointer;
        UiElement* Element;
        ObjectHandle Object;
    };

    void Pass(DrawList2D* out);
    void Visit(SceneObject& object, const Frame& parent, DrawList2D* out);
    const Receiver* FindReceiver(const UiElement* element) const;
    void PointerDown(std::int64_t pointer, glm::vec2 position);
    void PointerMove(std::int64_t pointer, glm::vec2 position);
    void PointerUp(std::int64_t pointer, glm::vec2 position);
    void Key(std::string_view key, bool down);
    void CancelLostCaptures();
    std::optional<Capture> TakeCapture(std::int64_t pointer);

    UiRootSettings _settings;
    std::optional<glm::vec2> _screen;
    std::uint64_t _pass = 0;
    std::vector<Receiver> _receivers;  // in draw order
    std::vector<Capture> _captures;
    std::vector<std::string> _heldKeys;  // down and not yet up, in order of pressing
    std::optional<CameraView> _passView;
};

// A new root object `name` at the top of `scene` holding a UiRoot.
UiRoot& CreateUiRoot(Scene& scene, UiRootSettings settings = {}, std::string name = "UiRoot");

}  // namespace Engine

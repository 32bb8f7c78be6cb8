#pragma once

#include <glm/vec2.hpp>

namespace Engine {

class FloatingJoystick;
class Scene;
class UiButton;
class UiLabel;
class UiPanel;
class UiRoot;

// A small UI to look at: a rounded panel near the top with a title and a
// button, and a joystick area over the whole screen, under a new UiRoot.
// For screenshots (--screenshot) and for a first look on a real window.
struct DemoUi {
    UiRoot* Root = nullptr;
    UiPanel* Panel = nullptr;
    UiLabel* Title = nullptr;
    UiButton* Button = nullptr;
    FloatingJoystick* Joystick = nullptr;
};

DemoUi BuildDemoUi(Scene& scene);

// Holds the demo's joystick down at `origin` and drags it by `drag` (window
// units), through the root's input handling as a finger would, so the next
// draw shows the stick.
void HoldDemoJoystick(const DemoUi& demo, glm::vec2 origin, glm::vec2 drag);

}  // namespace Engine

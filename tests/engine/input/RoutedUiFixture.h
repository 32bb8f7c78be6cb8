#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/CaptureLog.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/InputRoutes.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFixture.h"

namespace Testing {

// A base of its own so that the routes are made before the fixture's scene
// and outlive it, as in a game session.
struct InputRoutesHolder {
    Engine::CaptureLog RoutesLog;
    Engine::InputRoutes Routes{RoutesLog};
};

// The UI fixture with input routes, joysticks and buttons made with them,
// and the input of a headless run: each frame's phase 1 pushes the script's
// events for the frame, runs BeforeUi, hands the queue to the root and runs
// AfterUi.
class RoutedUiFixture : protected InputRoutesHolder, public UiFixture {
protected:
    RoutedUiFixture() {
        Loop.Hooks().PollInput = [this] {
            Queue.Clear();
            Script.PushFrame(Frame(), Queue);
            if (BeforeUi) BeforeUi();
            Root.ProcessInput(Queue);
            if (AfterUi) AfterUi();
        };
    }

    // A joystick over the lower half of the screen, range 100 and dead zone
    // 0.1 (a 50-unit drag to the right reads (0.5, 0)).
    Engine::FloatingJoystick& AddStick(const std::string& name = "Stick") {
        Engine::SceneObject& area = Fill(name);
        area.GetComponent<Engine::RectTransform>()->AnchorMin = {0.0f, 0.5f};
        Engine::JoystickSettings settings;
        settings.Range = 100.0f;
        settings.DeadZone = 0.1f;
        return area.AddComponent<Engine::FloatingJoystick>(settings, &Routes);
    }
    // An 80x80 button whose centre is at `centre`.
    Engine::UiButton& AddButton(const std::string& name, glm::vec2 centre, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = Place(name, {0, 0}, {0.5f, 0.5f}, centre, {80, 80}, parent);
        return object.AddComponent<Engine::UiButton>(&Routes);
    }

    Engine::InputScript Script;
    Engine::InputQueue Queue;
    std::function<void()> BeforeUi;
    std::function<void()> AfterUi;
};

}  // namespace Testing

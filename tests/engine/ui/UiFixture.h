#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/input/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoot.h"
#include "support/LoopFixture.h"

namespace Testing {

// A scene with a UiRoot on the reference portrait screen (540x960, scale 1)
// and helpers to place objects and to tap in one go.
class UiFixture : public LoopFixture {
protected:
    Engine::Scene World{Scheduler};
    Engine::UiRoot& Root = Engine::CreateUiRoot(World);

    // A child of `parent` (default: the root) with a fixed-size rectangle.
    Engine::SceneObject& Place(const std::string& name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset,
                               glm::vec2 size, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = World.CreateObject(name, parent ? parent : &Root.Object());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchor(anchor);
        rect.Pivot = pivot;
        rect.Size = size;
        rect.SetOffset(offset);
        return object;
    }
    // Stretched over the whole of its parent.
    Engine::SceneObject& Fill(const std::string& name, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = Place(name, glm::vec2(0.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f), parent);
        object.GetComponent<Engine::RectTransform>()->AnchorMax = glm::vec2(1.0f);
        return object;
    }

    static Engine::InputEvent Down(glm::vec2 at, std::int64_t pointer = 0) {
        return {Engine::InputEvent::Kind::PointerDown, pointer, at, {}};
    }
    static Engine::InputEvent Move(glm::vec2 at, std::int64_t pointer = 0) {
        return {Engine::InputEvent::Kind::PointerMove, pointer, at, {}};
    }
    static Engine::InputEvent Up(glm::vec2 at, std::int64_t pointer = 0) {
        return {Engine::InputEvent::Kind::PointerUp, pointer, at, {}};
    }
    // Hands these events to the root as one frame's input.
    void Send(std::initializer_list<Engine::InputEvent> events) {
        Engine::InputQueue queue;
        for (const auto& event : events) queue.Push(event);
        Root.ProcessInput(queue);
    }
    void Tap(glm::vec2 at, std::int64_t pointer = 0) { Send({Down(at, pointer), Up(at, pointer)}); }

    static Engine::UiRect ScreenOf(const Engine::SceneObject& object) {
        return object.GetComponent<Engine::RectTransform>()->Placement().Screen;
    }
};

}  // namespace Testing

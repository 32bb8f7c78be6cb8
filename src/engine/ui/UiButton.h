#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Subscription.h"
#include "engine/loop/CallbackList.h"
#include "engine/ui/UiElement.h"

namespace Engine {

class InputRoutes;

// A tappable control. A press begins when a pointer goes down on it and no
// control drawn above it takes the pointer; the click comes when that pointer
// is released still over the button. Only a button that is live,
// interactable and shown (laid out in its root's latest pass, not faded out
// to nothing: some graphic on its object has alpha above 0, or it has no
// graphic) takes a pointer or clicks, so a click on a hidden or inactive
// button goes nowhere, and one press makes at most one click.
//
// Listeners run in the order they were added, guarded; a listener added
// during a click first hears the next one. They all end when the button's
// object is destroyed (their subscriptions go inactive) or on
// RemoveAllListeners.
//
// Made with routes, it reports each of its clicks to them (InputRoutes::
// OnClick) before its own listeners hear it; `routes` must outlive it.
class UiButton final : public UiElement {
public:
    explicit UiButton(InputRoutes* routes = nullptr) : _routes(routes) {}

    bool Interactable = true;

    Subscription AddClickListener(std::function<void()> listener);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return _listeners ? _listeners->Size() : 0; }

    bool IsPressed() const { return _pressedBy.has_value(); }
    // Clicks made so far (tests and diagnostics).
    std::uint64_t ClickCount() const { return _clicks; }
    // Delivers a click as a completed tap would, if the button is live and
    // interactable (whether it is shown is the root's business).
    void Click();

    int InputLayer() const override { return ControlLayer; }

protected:
    bool WantsPointer() const override { return Interactable && !_pressedBy; }
    void OnPointerDown(std::int64_t pointer, glm::vec2 position, const UiPlacement& placement) override;
    void OnPointerUp(std::int64_t pointer, glm::vec2 position, bool over) override;
    void OnPointerCancel(std::int64_t pointer) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    InputRoutes* _routes;
    std::shared_ptr<CallbackList<>> _listeners;
    std::optional<std::int64_t> _pressedBy;
    std::uint64_t _clicks = 0;
};

// Swallows pointers that go down on it, so that a modal panel keeps taps on
// its background from reaching the joystick or buttons below it.
class UiInputBlocker final : public UiElement {
public:
    int InputLayer() const override { return ControlLayer; }
};

}  // namespace Engine

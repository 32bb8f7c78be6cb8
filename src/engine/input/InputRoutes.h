#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ILog.h"
#include "engine/core/Subscription.h"
#include "engine/loop/CallbackList.h"

namespace Engine {

class FloatingJoystick;
class UiButton;
class UiRoot;

// The player's input as the rest of the game session can watch and drive it:
// a recorder reads the stick and hears the clicks, a replay or an autoplayer
// steers the stick and presses buttons by name. One per game session; the
// joysticks and buttons that were made with it (FloatingJoystick,
// UiButton, or the "FloatingJoystick" and "Button" template components)
// take part, and it must outlive them. Main thread only.
class InputRoutes {
public:
    explicit InputRoutes(ILog& log);
    InputRoutes(const InputRoutes&) = delete;
    InputRoutes& operator=(const InputRoutes&) = delete;

    // While set, every joystick made with these routes steers by `direction`
    // instead of its touch and keys: the same vector each time, with the
    // joystick's axis setting applied and no dead zone. A longer vector is
    // cut to length 1 (one already of length 1 within float rounding is kept
    // as it is, so a recorded direction plays back bit for bit) and one that
    // is not finite reads as zero. nullopt gives the stick back to the finger.
    void SetStickOverride(std::optional<glm::vec2> direction);
    // The override as joysticks use it (after the cut above), or nullopt.
    std::optional<glm::vec2> StickOverride() const { return _stickOverride; }

    // The direction of the live joystick that has been live the longest (the
    // one the player steers while the game shows a single stick), override
    // included; zero while no joystick made with these routes is live.
    glm::vec2 StickDirection() const;
    std::size_t LiveJoystickCount() const { return _joysticks.size(); }

    // Hears every click of a button made with these routes, tapped or
    // delivered by UiButton::Click, with the name of the button's object.
    // Listeners run in order of addition, guarded, before the button's own.
    Subscription OnClick(std::function<void(std::string_view name)> listener);

    // Clicks the first button, in scene order below `root`, whose object is
    // called `name` and that is live, interactable and shown by the root's
    // latest layout (UiRoot::IsShown; lay out first when the tree may have
    // changed since). Any button counts, made with these routes or not.
    // False when there is none.
    bool ClickButton(UiRoot& root, std::string_view name);

private:
    friend class FloatingJoystick;
    friend class UiButton;

    void JoystickLive(FloatingJoystick& joystick);
    void JoystickGone(const FloatingJoystick& joystick);
    void ButtonClicked(std::string_view name);

    std::optional<glm::vec2> _stickOverride;
    std::vector<FloatingJoystick*> _joysticks;  // in the order they became live
    std::shared_ptr<CallbackList<std::string_view>> _clicks;
};

}  // namespace Engine

#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

// Events gathered during phase 1 of a frame, read by whoever handles input in
// that frame (the UI, the joystick) and cleared at the next poll.
class InputQueue {
public:
    void Push(InputEvent event) { _events.push_back(std::move(event)); }
    const std::vector<InputEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<InputEvent> _events;
};

}  // namespace Engine

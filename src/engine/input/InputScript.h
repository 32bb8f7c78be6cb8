#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/InputQueue.h"

namespace Engine {

// A script that cannot be read; the message names the field at fault
// ("events[2].position: expected [x, y]").
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One scripted event and the frame (MainLoop's FrameCount) it arrives in.
struct ScriptedInput {
    std::int64_t Frame = 0;
    InputEvent Event;
};

// Input for headless runs and replays: timed events pushed into the
// InputQueue at their frames, as if the window had polled them. Events of one
// frame keep the order they were given in.
//
// JSON form:
//   { "events": [
//       { "frame": 10, "type": "pointerDown", "pointer": 0, "position": [270, 700] },
//       { "frame": 14, "type": "pointerMove", "position": [330, 640] },
//       { "frame": 30, "type": "pointerUp", "position": [330, 640] },
//       { "frame": 40, "type": "keyDown", "key": "W" },
//       { "frame": 70, "type": "keyUp", "key": "W" } ] }
// "pointer" defaults to 0 (the mouse); positions are window units, origin
// top left; keys are spelt as SDL names them.
class InputScript {
public:
    InputScript() = default;
    explicit InputScript(std::vector<ScriptedInput> events);

    // Throws InputScriptError.
    static InputScript FromJson(const nlohmann::json& document);
    static InputScript Parse(std::string_view text);
    nlohmann::json ToJson() const;

    // Building in code; each appends one event.
    InputScript& PointerDown(std::int64_t frame, glm::vec2 position, std::int64_t pointer = 0);
    InputScript& PointerMove(std::int64_t frame, glm::vec2 position, std::int64_t pointer = 0);
    InputScript& PointerUp(std::int64_t frame, glm::vec2 position, std::int64_t pointer = 0);
    InputScript& KeyDown(std::int64_t frame, std::string key);
    InputScript& KeyUp(std::int64_t frame, std::string key);

    // Pushes the events of `frame`, in order; returns how many. Call it in
    // the frame's input phase, after the queue was cleared.
    std::size_t PushFrame(std::int64_t frame, InputQueue& queue) const;

    const std::vector<ScriptedInput>& Events() const { return _events; }
    // The frame of the last event, or 0 for an empty script.
    std::int64_t LastFrame() const { return _events.empty() ? 0 : _events.back().Frame; }

private:
    InputScript& Append(std::int64_t frame, InputEvent event);

    std::vector<ScriptedInput> _events;  // by frame, stable
};

}  // namespace Engine

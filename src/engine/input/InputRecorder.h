#pragma once

#include <cstddef>
#include <ostream>

#include <glm/vec2.hpp>

#include "engine/core/Subscription.h"
#include "engine/input/InputTimeline.h"
#include "engine/time/FrameTime.h"

namespace Engine {

class InputRoutes;

// Writes a run's input through `routes` as timeline lines (InputTimeline)
// while it happens: a stick line whenever the stick points somewhere new, a
// click line for every click. The stick starts at zero, so an idle run
// writes nothing. Each line carries the game time of the frame it happened
// in, read from `clock`.
//
// The stick is sampled by RecordFrame, once a frame in phase 1 after the UI
// handled the frame's input, which is what the game steers by in that frame;
// an override set later in a frame is recorded in the next one. Directions
// are compared bit for bit, so a replay sees exactly the recorded floats.
//
// The routes, the clock and `out` must outlive the recorder.
class InputRecorder {
public:
    InputRecorder(InputRoutes& routes, const FrameTime& clock, std::ostream& out);
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    // Flushes.
    ~InputRecorder();

    // Once a frame, in phase 1 after the UI's input handling: records the
    // stick if it changed, then flushes what this frame wrote, so the file
    // is whole up to the last frame even if the game is killed.
    void RecordFrame();
    void Flush();

    std::size_t LineCount() const { return _lines; }

private:
    void Write(const TimelineEntry& entry);

    InputRoutes& _routes;
    const FrameTime& _clock;
    std::ostream& _out;
    glm::vec2 _lastStick{0.0f};
    std::size_t _lines = 0;
    bool _unflushed = false;
    Subscription _clicks;
};

}  // namespace Engine

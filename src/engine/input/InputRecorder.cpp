/*
 * Writes clicks as their callback fires and stick changes when RecordFrame samples the routes,
 * both through Write, which marks the stream as unflushed until the next Flush.
 */
#include "engine/input/InputRecorder.h"

#include <bit>
#include <cstdint>
#include <string>

#include "engine/input/InputRoutes.h"

namespace Engine {

namespace {

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself, so an unchanged NaN would
// not be written again.
bool SameBits(glm::vec2 a, glm::vec2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

}  // namespace

InputRecorder::InputRecorder(InputRoutes& routes, const FrameTime& clock, std::ostream& out)
    : _routes(routes), _clock(clock), _out(out) {
    _clicks = _routes.OnClick([this](std::string_view name) {
        Write({TimelineEntry::Kind::Click, _clock.Time, glm::vec2(0.0f), std::string(name)});
    });
}

InputRecorder::~InputRecorder() { Flush(); }

void InputRecorder::RecordFrame() {
    const glm::vec2 stick = _routes.StickDirection();
    if (!SameBits(stick, _lastStick)) {
        _lastStick = stick;
        Write({TimelineEntry::Kind::Stick, _clock.Time, stick, {}});
    }
    // Also covers clicks written since the previous call, outside this method.
    if (_unflushed) Flush();
}

void InputRecorder::Flush() {
    _out.flush();
    _unflushed = false;
}

void InputRecorder::Write(const TimelineEntry& entry) {
    _out << InputTimeline::FormatLine(entry) << '\n';
    ++_lines;
    _unflushed = true;
}

}  // namespace Engine

#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/time/Ticks.h"

namespace Engine {

// A timeline line that cannot be read. The message starts with the line
// number (from 1) and names the field at fault: "line 3: t: ...".
class InputTimelineError : public std::runtime_error {
public:
    InputTimelineError(std::size_t line, std::string field, const std::string& message);
    std::size_t Line() const { return _line; }
    // Empty when the line as a whole is at fault (not a JSON object).
    const std::string& Field() const { return _field; }

private:
    std::size_t _line;
    std::string _field;
};

// One change of the player's input at a moment of game time.
struct TimelineEntry {
    enum class Kind { Stick, Click };
    Kind Type = Kind::Stick;
    // FrameTime::Time of the frame the change was made in.
    Ticks Time = 0;
    // Kind::Stick: the stick's new direction.
    glm::vec2 Stick{0.0f};
    // Kind::Click: the name of the clicked button's object.
    std::string Button;

    bool operator==(const TimelineEntry&) const = default;
};

// The recorded input of a run: JSON lines, one object a line, one line a
// change, in order of time:
//   {"t":1.250000000,"x":0.5,"y":-0.0}     the stick points somewhere new
//   {"t":3.000000000,"click":"GoOn"}        a button was clicked
// `t` is game time in seconds, written to the nanosecond so that it reads
// back as the same tick count; x and y are written so that they read back as
// the same floats, bit for bit (the sign of a zero included). Reading
// accepts empty lines, rounds t to the nearest nanosecond and refuses
// unknown fields, a line that is neither a stick nor a click, values that are
// not finite and a t below the previous line's.
class InputTimeline {
public:
    InputTimeline() = default;

    // Throws InputTimelineError.
    static InputTimeline Parse(std::string_view text);
    // One line, without its newline.
    static std::string FormatLine(const TimelineEntry& entry);
    // Every line, each ended by a newline.
    std::string ToText() const;

    // Building in code; each appends one entry. Times must not go back
    // (std::invalid_argument).
    InputTimeline& Stick(Ticks time, glm::vec2 direction);
    InputTimeline& Click(Ticks time, std::string button);

    const std::vector<TimelineEntry>& Entries() const { return _entries; }

private:
    void Append(TimelineEntry entry);

    std::vector<TimelineEntry> _entries;
};

}  // namespace Engine

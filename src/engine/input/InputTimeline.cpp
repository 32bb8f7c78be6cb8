/*
 * Converts between a time-ordered list of stick changes and button clicks and its text form, one
 * JSON object a line. Parse splits the text, hands each line that is not blank to ReadLine, and
 * checks the order of times across lines; LineReader ties each fault to its line and field. Stick
 * and Click build the same list in code through Append, which enforces the same order but throws
 * std::invalid_argument. FormatLine writes numbers by hand instead of through the JSON library, to
 * control their exact digits.
 */
#include "engine/input/InputTimeline.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Engine {

namespace {

// Beyond this many seconds t would not fit in Ticks.
constexpr double LatestSeconds = 9e9;

// Integer division keeps the digits exact where a double could round: 1250000000 ticks give 1 and
// 250000000, written "1.250000000". The zero padding matters: 5 ticks must become "0.000000005".
std::string FormatSeconds(Ticks time) {
    char text[48];
    std::snprintf(text, sizeof text, "%" PRId64 ".%09" PRId64, time / TicksPerSecond, time % TicksPerSecond);
    return text;
}

// Nine significant digits bring every float back exactly; a negative zero
// keeps its sign, which a bare "-0" (a JSON integer) would lose.
std::string FormatFloat(float value) {
    if (value == 0.0f) return std::signbit(value) ? "-0.0" : "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Keeps a reference to the parsed object, which must outlive the reader. Find returns null for an
// absent field, so each caller decides whether that is an error.
class LineReader {
public:
    LineReader(std::size_t line, const nlohmann::json& object) : _line(line), _object(object) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw InputTimelineError(_line, field, message);
    }

    const nlohmann::json* Find(const char* field) const {
        const auto it = _object.find(field);
        return it == _object.end() ? nullptr : &*it;
    }

    Ticks Seconds(const char* field) const {
        const nlohmann::json* value = Find(field);
        if (value == nullptr) Fail(field, "required");
        // The lower bound is written negated so that a NaN, which fails every comparison, is
        // refused as well. The upper bound must be checked before the conversion below, which
        // could otherwise overflow.
        if (!value->is_number() || !(value->get<double>() >= 0.0) || value->get<double>() > LatestSeconds) {
            Fail(field, "expected seconds of game time, at least 0");
        }
        // Rounds instead of truncating, because a decimal fraction is seldom exact in binary and a
        // product just under a whole tick would lose that tick.
        return static_cast<Ticks>(std::llround(value->get<double>() * static_cast<double>(TicksPerSecond)));
    }

    float Float(const char* field) const {
        const nlohmann::json* value = Find(field);
        if (value == nullptr) Fail(field, "required with a stick direction");
        // The range is checked on the double, before the cast: 1e39 is a finite double but does
        // not fit in a float.
        if (!value->is_number() || !(std::abs(value->get<double>()) <= std::numeric_limits<float>::max())) {
            Fail(field, "expected a finite number");
        }
        return static_cast<float>(value->get<double>());
    }

private:
    std::size_t _line;
    const nlohmann::json& _object;
};

TimelineEntry ReadLine(std::size_t line, std::string_view text) {
    nlohmann::json object;
    try {
        object = ParseJsonText<nlohmann::json>(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw InputTimelineError(line, "", "not JSON (at column " + std::to_string(error.byte) + ")");
    } catch (const JsonNumberRangeError& error) {
        throw InputTimelineError(line, error.Field(), error.Reason());
    }
    // Made before the object check so that this failure carries the line number too; its empty
    // field marks the whole line as at fault.
    const LineReader read(line, object);
    if (!object.is_object()) read.Fail("", "expected a JSON object");
    for (const auto& [key, value] : object.items()) {
        if (key != "t" && key != "x" && key != "y" && key != "click") read.Fail(key, "unknown field");
    }
    TimelineEntry entry;
    entry.Time = read.Seconds("t");
    if (const nlohmann::json* click = read.Find("click")) {
        if (!click->is_string()) read.Fail("click", "expected the name of a button");
        if (read.Find("x") || read.Find("y")) {
            read.Fail("click", "a line is a click or a stick direction (x, y), not both");
        }
        entry.Type = TimelineEntry::Kind::Click;
        entry.Button = click->get<std::string>();
        return entry;
    }
    if (!read.Find("x") && !read.Find("y")) read.Fail("x", "expected x and y (a stick direction) or click");
    entry.Type = TimelineEntry::Kind::Stick;
    // With just one of x and y present, Float reports the other as required; a missing axis is
    // never taken as zero.
    entry.Stick = {read.Float("x"), read.Float("y")};
    return entry;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

// The base class is built first, so the message has already copied the field's text when the last
// initializer moves it away.
InputTimelineError::InputTimelineError(std::size_t line, std::string field, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + (field.empty() ? "" : field + ": ") +
                         message),
      _line(line),
      _field(std::move(field)) {}

InputTimeline InputTimeline::Parse(std::string_view text) {
    InputTimeline timeline;
    std::size_t number = 0;
    while (!text.empty()) {
        // Blank lines are counted before they are skipped, so an error gives the line number an
        // editor shows.
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (IsBlank(line)) continue;
        TimelineEntry entry = ReadLine(number, line);
        // Equal times are accepted, so a stick change and a click may share a frame, and they keep
        // the order of their lines.
        if (!timeline._entries.empty() && entry.Time < timeline._entries.back().Time) {
            throw InputTimelineError(number, "t", "earlier than the line before");
        }
        timeline._entries.push_back(std::move(entry));
    }
    return timeline;
}

std::string InputTimeline::FormatLine(const TimelineEntry& entry) {
    std::string line = "{\"t\":" + FormatSeconds(entry.Time);
    if (entry.Type == TimelineEntry::Kind::Click) {
        const nlohmann::json name = entry.Button;
        // dump quotes and escapes the name. Bytes that are not valid UTF-8 are replaced instead of
        // making dump throw, so such a name does not read back unchanged.
        line += ",\"click\":" + name.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        line += ",\"x\":" + FormatFloat(entry.Stick.x) + ",\"y\":" + FormatFloat(entry.Stick.y);
    }
    return line + "}";
}

std::string InputTimeline::ToText() const {
    std::string text;
    for (const TimelineEntry& entry : _entries) text += FormatLine(entry) + "\n";
    return text;
}

InputTimeline& InputTimeline::Stick(Ticks time, glm::vec2 direction) {
    // JSON has no spelling for infinity or NaN, so such a line could not be read back.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) {
        throw std::invalid_argument("a timeline's stick direction must be finite");
    }
    Append({TimelineEntry::Kind::Stick, time, direction, {}});
    return *this;
}

InputTimeline& InputTimeline::Click(Ticks time, std::string button) {
    Append({TimelineEntry::Kind::Click, time, glm::vec2(0.0f), std::move(button)});
    return *this;
}

void InputTimeline::Append(TimelineEntry entry) {
    // The check comes before the push, so a refused entry leaves the timeline as it was.
    if (entry.Time < 0 || (!_entries.empty() && entry.Time < _entries.back().Time)) {
        throw std::invalid_argument("a timeline's times start at 0 and never go back");
    }
    _entries.push_back(std::move(entry));
}

}  // namespace Engine

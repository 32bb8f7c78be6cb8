/*
 * Reads, builds and writes lists of input events tagged with frame numbers, and feeds them to an
 * InputQueue one frame at a time. Text goes through Parse to FromJson, which checks each event
 * strictly and reports the field at fault; code can add events through Append instead. Both ways
 * keep the list ordered by frame, with events of one frame in the order given, and the binary
 * searches in Append and PushFrame rely on that. ToJson writes the form FromJson reads.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/JsonText.h"

namespace Engine {

namespace {

using Kind = InputEvent::Kind;

struct KindName {
    Kind Type;
    const char* Name;
};
// Shared by ReadEvent and ToJson, so both use the same spelling. A kind without a row is refused
// on reading and written without a "type"; the error message in ReadEvent repeats these names by
// hand.
constexpr KindName KindNames[] = {{Kind::PointerDown, "pointerDown"},
                                  {Kind::PointerMove, "pointerMove"},
                                  {Kind::PointerUp, "pointerUp"},
                                  {Kind::KeyDown, "keyDown"},
                                  {Kind::KeyUp, "keyUp"}};

bool IsKey(Kind kind) { return kind == Kind::KeyDown || kind == Kind::KeyUp; }

// A coordinate a float holds: one a double holds but a float does not would
// become infinity, which no script can write back.
bool IsCoordinate(const nlohmann::json& value) {
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

[[noreturn]] void Fail(const std::string& field, const std::string& message) {
    throw InputScriptError(field + ": " + message);
}

std::int64_t WholeNumber(const nlohmann::json& value, const std::string& field) {
    // The JSON type must be an integer, so 2.0 is refused like 2.5. A number from 2^63 up is held
    // unsigned and turns negative in this conversion, so it fails too.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0) Fail(field, "expected a whole number of at least 0");
    return value.get<std::int64_t>();
}

ScriptedInput ReadEvent(const nlohmann::json& json, const std::string& at) {
    if (!json.is_object()) Fail(at, "expected an object");
    // Refusing unknown fields turns a misspelt optional field, such as "pointr", into an error
    // instead of a silent default of 0.
    for (const auto& [key, value] : json.items()) {
        if (key != "frame" && key != "type" && key != "pointer" && key != "position" && key != "key") {
            Fail(at + "." + key, "unknown field");
        }
    }
    ScriptedInput read;
    if (!json.contains("frame")) Fail(at + ".frame", "required");
    read.Frame = WholeNumber(json["frame"], at + ".frame");
    if (!json.contains("type")) Fail(at + ".type", "required");
    const auto& type = json["type"];
    // A "type" that is not a string matches no row and gets the same message as an unknown name.
    // Without the is_string test, get would throw a library exception instead of InputScriptError.
    const auto* kind = std::find_if(std::begin(KindNames), std::end(KindNames), [&](const KindName& entry) {
        return type.is_string() && type.get<std::string>() == entry.Name;
    });
    if (kind == std::end(KindNames)) {
        Fail(at + ".type", "expected one of pointerDown, pointerMove, pointerUp, keyDown, keyUp");
    }
    read.Event.Type = kind->Type;
    if (IsKey(read.Event.Type)) {
        if (json.contains("pointer") || json.contains("position")) Fail(at, "a key event has only a key");
        if (!json.contains("key") || !json["key"].is_string() || json["key"].get<std::string>().empty()) {
            Fail(at + ".key", "expected a key name");
        }
        read.Event.Key = json["key"].get<std::string>();
        return read;
    }
    if (json.contains("key")) Fail(at + ".key", "a pointer event has no key");
    if (json.contains("pointer")) read.Event.Pointer = WholeNumber(json["pointer"], at + ".pointer");
    const auto* position = json.contains("position") ? &json["position"] : nullptr;
    // The order of the tests matters: the elements may be read only once the value is known to be
    // an array of two. A position is required for pointerUp as well.
    if (position == nullptr || !position->is_array() || position->size() != 2 || !IsCoordinate((*position)[0]) ||
        !IsCoordinate((*position)[1])) {
        Fail(at + ".position", "expected [x, y]");
    }
    read.Event.Position = {(*position)[0].get<float>(), (*position)[1].get<float>()};
    return read;
}

}  // namespace

InputScript::InputScript(std::vector<ScriptedInput> events) : _events(std::move(events)) {
    // The sort must be stable: a down and an up both at frame 5 could otherwise swap.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.Frame < b.Frame; });
}

InputScript InputScript::FromJson(const nlohmann::json& document) {
    if (!document.is_object()) Fail("(top level)", "expected an object");
    for (const auto& [key, value] : document.items()) {
        if (key != "events") Fail(key, "unknown field");
    }
    if (!document.contains("events") || !document["events"].is_array()) Fail("events", "expected an array of events");
    std::vector<ScriptedInput> events;
    const auto& list = document["events"];
    // The index in an error is the event's place in the document, since sorting comes later, in
    // the constructor.
    for (std::size_t i = 0; i < list.size(); ++i) events.push_back(ReadEvent(list[i], "events[" + std::to_string(i) + "]"));
    return InputScript(std::move(events));
}

InputScript InputScript::Parse(std::string_view text) {
    nlohmann::json document;
    // Both failures of the JSON reader become InputScriptError, so callers catch one type.
    // FromJson stays outside the try because its own errors already have that type.
    try {
        document = ParseJsonText<nlohmann::json>(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw InputScriptError(std::string("(top level): not JSON: ") + error.what());
    } catch (const JsonNumberRangeError& error) {
        throw InputScriptError((error.Field().empty() ? std::string("(top level)") : error.Field()) + ": " +
                               error.what());
    }
    return FromJson(document);
}

nlohmann::json InputScript::ToJson() const {
    nlohmann::json events = nlohmann::json::array();
    for (const ScriptedInput& input : _events) {
        nlohmann::json event;
        event["frame"] = input.Frame;
        for (const KindName& entry : KindNames) {
            if (entry.Type == input.Event.Type) event["type"] = entry.Name;
        }
        if (IsKey(input.Event.Type)) {
            event["key"] = input.Event.Key;
        } else {
            event["pointer"] = input.Event.Pointer;
            event["position"] = {input.Event.Position.x, input.Event.Position.y};
        }
        events.push_back(std::move(event));
    }
    // The inner braces hold a string and a value, which nlohmann takes as a key and its value, so
    // this is an object and not an array.
    return {{"events", std::move(events)}};
}

InputScript& InputScript::Append(std::int64_t frame, InputEvent event) {
    ScriptedInput input{frame, std::move(event)};
    // Finds the place after the events already at this frame: with frames 10, 14, 20, appending 14
    // inserts at index 2. Calls may therefore come in any frame order.
    const auto at = std::upper_bound(_events.begin(), _events.end(), frame,
                                     [](std::int64_t f, const ScriptedInput& e) { return f < e.Frame; });
    _events.insert(at, std::move(input));
    return *this;
}

InputScript& InputScript::PointerDown(std::int64_t frame, glm::vec2 position, std::int64_t pointer) {
    return Append(frame, {Kind::PointerDown, pointer, position, {}});
}

InputScript& InputScript::PointerMove(std::int64_t frame, glm::vec2 position, std::int64_t pointer) {
    return Append(frame, {Kind::PointerMove, pointer, position, {}});
}

InputScript& InputScript::PointerUp(std::int64_t frame, glm::vec2 position, std::int64_t pointer) {
    return Append(frame, {Kind::PointerUp, pointer, position, {}});
}

InputScript& InputScript::KeyDown(std::int64_t frame, std::string key) {
    return Append(frame, {Kind::KeyDown, 0, glm::vec2(0.0f), std::move(key)});
}

InputScript& InputScript::KeyUp(std::int64_t frame, std::string key) {
    return Append(frame, {Kind::KeyUp, 0, glm::vec2(0.0f), std::move(key)});
}

std::size_t InputScript::PushFrame(std::int64_t frame, InputQueue& queue) const {
    // With frames 10, 14, 14, 20, asking for 14 starts at index 1 and pushes two events; asking
    // for 12 also lands on index 1 but pushes none. Nothing is consumed, so a frame can be pushed
    // again.
    const auto begin = std::lower_bound(_events.begin(), _events.end(), frame,
                                        [](const ScriptedInput& e, std::int64_t f) { return e.Frame < f; });
    std::size_t pushed = 0;
    for (auto it = begin; it != _events.end() && it->Frame == frame; ++it, ++pushed) queue.Push(it->Event);
    return pushed;
}

}  // namespace Engine

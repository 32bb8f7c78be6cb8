/*
 * Locates a number too large for a double in JSON text, with its line and field. It parses the
 * text a second time through a SAX handler that builds no document and only tracks the path to the
 * current value. The parser reports the overflow as an error, and the handler turns the path at
 * that moment into the result.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

// nlohmann's id of "number overflow parsing".
constexpr int NumberOverflow = 406;

// Walks the text as the parser reads it, keeping the path to the value at
// hand, and stops at the first fault.
class Locator final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Locator(std::string_view text) : _text(text) {}

    bool null() override { return Next(); }
    bool boolean(bool) override { return Next(); }
    bool number_integer(number_integer_t) override { return Next(); }
    bool number_unsigned(number_unsigned_t) override { return Next(); }
    bool number_float(number_float_t, const string_t&) override { return Next(); }
    bool string(string_t&) override { return Next(); }
    bool binary(binary_t&) override { return Next(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        // A key comes only inside an object, whose start has pushed a frame, so back() exists.
        _frames.back().Key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error) override {
        if (error.id == NumberOverflow) {
            // The position is past the token; its line is where it starts.
            const std::size_t start = position - std::min(position, lastToken.size());
            const std::string_view before = _text.substr(0, std::min(start, _text.size()));
            const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
            _found.emplace(line, Path(), lastToken);
        }
        // Stops the parse at any error. One that is not an overflow leaves _found empty, so
        // malformed text gives no result.
        return false;
    }

    const std::optional<JsonNumberRangeError>& Found() const { return _found; }

private:
    // One open array or object. Index is the number of elements finished so far, which is also the
    // index of the current one; Key is the member read last.
    struct Frame {
        bool Array = false;
        std::size_t Index = 0;
        std::string Key;
    };

    bool Next() {
        // Called once a value is complete. In an object there is nothing to advance, since the
        // next key replaces the old one.
        if (!_frames.empty() && _frames.back().Array)
            ++_frames.back().Index;
        return true;
    }
    bool Open(bool array) {
        _frames.push_back({.Array = array, .Index = 0, .Key = {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        // The closed container is itself a value of its parent and has to be counted there.
        // Otherwise the number in [[1], 1e999] would be reported at [0] instead of [1].
        return Next();
    }

    // Joins the frames from the outside in: key "a", index 2, key "b" give "a[2].b". An
    // overflowing number never reaches Next, so the index still points at it.
    std::string Path() const {
        std::string path;
        for (const Frame& frame : _frames) {
            if (frame.Array) {
                path += "[" + std::to_string(frame.Index) + "]";
            } else {
                path += (path.empty() ? "" : ".") + frame.Key;
            }
        }
        return path;
    }

    std::string_view _text;
    std::vector<Frame> _frames;
    std::optional<JsonNumberRangeError> _found;
};

// A number written with hundreds of digits is shown by its start and length.
std::string Shown(const std::string& number) {
    constexpr std::size_t Longest = 24;
    if (number.size() <= Longest)
        return number;
    // A number of 400 digits shows its first 24, then "... (400 characters)".
    return number.substr(0, Longest) + "... (" + std::to_string(number.size()) + " characters)";
}

}  // namespace

// The base class is initialized before the members, so the message is built while number still
// holds its text; it is moved away only afterwards.
JsonNumberRangeError::JsonNumberRangeError(std::size_t line, std::string field, std::string number)
    : std::runtime_error("line " + std::to_string(line) + ": the number " + Shown(number) +
                         " is out of range"),
      _line(line),
      _field(std::move(field)),
      _number(std::move(number)) {}

std::string JsonNumberRangeError::Reason() const {
    return "the number " + Shown(_number) + " is out of range";
}

std::optional<JsonNumberRangeError> FindNumberOutOfRange(std::string_view text) {
    Locator locator(text);
    // The returned bool is ignored: it is false both for an overflow and for malformed text, and
    // only Found tells them apart.
    nlohmann::json::sax_parse(text, &locator);
    return locator.Found();
}

}  // namespace Engine

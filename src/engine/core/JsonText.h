#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// A number in JSON text that no double holds ("1e999", "-1e400"), with where
// it stands: what() is "line 3: the number 1e999 is out of range".
class JsonNumberRangeError : public std::runtime_error {
public:
    JsonNumberRangeError(std::size_t line, std::string field, std::string number);
    // From 1.
    std::size_t Line() const { return _line; }
    // The member it is the value of, as the content names fields
    // ("zones[3].CoinsToUnlock"); empty for a number that is the whole text.
    const std::string& Field() const { return _field; }
    // As written.
    const std::string& Number() const { return _number; }
    // "the number 1e999 is out of range", without the line.
    std::string Reason() const;

private:
    std::size_t _line;
    std::string _field;
    std::string _number;
};

// The first number of `text` that no double holds, if any is met before
// the text stops being JSON.
std::optional<JsonNumberRangeError> FindNumberOutOfRange(std::string_view text);

// Parses like Json::parse, except that a number beyond a double's range
// throws JsonNumberRangeError, naming its line and field, instead of the
// library's out_of_range, which names neither. Text that is not JSON still
// throws nlohmann::json::parse_error.
template <class Json>
Json ParseJsonText(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::out_of_range&) {
        if (auto located = FindNumberOutOfRange(text))
            throw *located;
        throw;
    }
}

}  // namespace Engine

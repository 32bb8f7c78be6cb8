/*
 * Reads typed values out of a JSON object of parameters and checks each before storing it. Reads
 * go through one lookup that records the name asked for, then test type and range, and a bad value
 * ends in an exception naming its field. The recorded names are what the final check for unknown
 * parameters compares against, so it has to come after all the reads.
 */
#include "engine/ui/ParameterReader.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Color.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

std::optional<glm::vec4> ParseColorText(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Starting from ones makes the six-digit form opaque, as its loop never touches the fourth
    // channel.
    glm::vec4 color(1.0f);
    // "#FF8000" has 7 characters, so 3 channels: 255, 128 and 0, which become 1.0, about 0.502 and
    // 0.0.
    const std::size_t channels = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < channels; ++i) {
        const int high = HexDigitValue(text[1 + 2 * i]);
        const int low = HexDigitValue(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        color[static_cast<glm::length_t>(i)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

// The JSON is kept by reference and the words as a view, so both must outlive the reader.
ParameterReader::ParameterReader(const nlohmann::ordered_json& parameters, std::string_view badValueWords)
    : _parameters(parameters), _badValueWords(badValueWords) {
    // The field name is empty because the fault lies with the parameters as a whole.
    if (!parameters.is_object()) throw ComponentParameterError("", "expected an object of parameters");
}

// A read the caller skipped, say behind a condition, leaves its name unrecorded, and the field is
// then refused as unknown.
void ParameterReader::RefuseUnknown(std::string_view componentName) const {
    for (const auto& [key, value] : _parameters.items()) {
        if (std::find(_asked.begin(), _asked.end(), key) != _asked.end()) continue;
        throw ComponentParameterError(key, componentName.empty()
                                               ? std::string("unknown parameter")
                                               : "is not a parameter of " + std::string(componentName));
    }
}

// Always throws, so code after a call to it may rely on the value having passed the check.
void ParameterReader::Refuse(std::string_view name, const std::string& words) const {
    throw ComponentParameterError(std::string(name), _badValueWords.empty() ? words : std::string(_badValueWords));
}

const nlohmann::ordered_json* ParameterReader::Find(std::string_view name) {
    // Recorded before the search, so an absent name counts as known too. The view is stored
    // without a copy.
    _asked.push_back(name);
    const auto it = _parameters.find(name);
    return it == _parameters.end() ? nullptr : &*it;
}

bool ParameterReader::Has(std::string_view name) { return Find(name) != nullptr; }

float ParameterReader::ReadNumber(std::string_view name, const nlohmann::ordered_json& value) const {
    // The type test comes first, as the conversion to double is meant for numbers. Integers pass;
    // a number written as a string does not.
    if (!value.is_number() || !std::isfinite(value.get<double>())) Refuse(name, "expected a number");
    return value.get<float>();
}

void ParameterReader::Number(std::string_view name, float& value) {
    if (const auto* found = Find(name)) value = ReadNumber(name, *found);
}

void ParameterReader::PositiveNumber(std::string_view name, float& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    const float read = ReadNumber(name, *found);
    // Tests the value after conversion to float, so a positive number too small for one, such as
    // 1e-60, becomes 0 and is refused.
    if (!(read > 0.0f)) Refuse(name, "expected a positive number");
    value = read;
}

void ParameterReader::NonNegativeNumber(std::string_view name, float& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    // Read into a local first, so a refused number leaves the caller's value as it was.
    const float read = ReadNumber(name, *found);
    if (read < 0.0f) Refuse(name, "expected a number of at least 0");
    value = read;
}

void ParameterReader::NumberIn(std::string_view name, float min, float max, float& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    const float read = ReadNumber(name, *found);
    // Both bounds are accepted. The message prints them with six decimals, as in "from 0.000000 to
    // 1.000000".
    if (read < min || read > max) {
        Refuse(name, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    value = read;
}

void ParameterReader::Bool(std::string_view name, bool& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    // Numbers do not stand in for booleans: 0 and 1 are refused.
    if (!found->is_boolean()) Refuse(name, "expected true or false");
    value = found->get<bool>();
}

void ParameterReader::String(std::string_view name, std::string& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    if (!found->is_string()) Refuse(name, "expected a string");
    value = found->get<std::string>();
}

// The match is exact, including case, and the index counts from 0 in the order given: "b" among
// "a", "b", "c" yields 1. The list for the message grows as choices fail to match, so it is
// complete when none does. A value that is not a string matches nothing and gets the same message.
void ParameterReader::Choice(std::string_view name, std::initializer_list<std::string_view> choices, int& index) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    std::string list;
    int i = 0;
    for (std::string_view choice : choices) {
        if (found->is_string() && found->get<std::string>() == choice) {
            index = i;
            return;
        }
        list += (list.empty() ? "" : ", ") + std::string(choice);
        ++i;
    }
    Refuse(name, "expected one of " + list);
}

void ParameterReader::Vector2(std::string_view name, glm::vec2& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    if (!found->is_array() || found->size() != 2) Refuse(name, "expected [x, y]");
    // A bad element is refused under the name of the whole vector, and nothing is stored unless
    // both elements pass.
    value = {ReadNumber(name, (*found)[0]), ReadNumber(name, (*found)[1])};
}

void ParameterReader::UnitVector2(std::string_view name, glm::vec2& value) {
    // Works on a copy so that a pair out of range, such as [1.2, 0.5], never reaches the caller.
    // With the field absent, the copy still holds the caller's value.
    glm::vec2 read = value;
    Vector2(name, read);
    if (read.x < 0.0f || read.x > 1.0f || read.y < 0.0f || read.y > 1.0f) {
        Refuse(name, "expected [x, y] with both from 0 to 1");
    }
    value = read;
}

void ParameterReader::Vector3(std::string_view name, glm::vec3& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    if (!found->is_array() || found->size() != 3) Refuse(name, "expected [x, y, z]");
    value = {ReadNumber(name, (*found)[0]), ReadNumber(name, (*found)[1]), ReadNumber(name, (*found)[2])};
}

void ParameterReader::Color(std::string_view name, glm::vec4& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    // A value of another type is treated like malformed text, so both end in one message.
    const auto parsed = found->is_string() ? ParseColorText(found->get<std::string>()) : std::nullopt;
    if (!parsed) Refuse(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Dereferencing needs no further test, since Refuse does not return.
    value = *parsed;
}

void ParameterReader::Ease(std::string_view name, Engine::Ease& value) {
    const auto* found = Find(name);
    if (found == nullptr) return;
    const auto parsed = found->is_string() ? ParseEase(found->get<std::string>()) : std::nullopt;
    if (!parsed) Refuse(name, "expected a curve such as \"OutQuad\"");
    value = *parsed;
}

}  // namespace Engine

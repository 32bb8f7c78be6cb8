#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace Engine {

// Reads the parameters of one component from a template, failing with
// ComponentParameterError naming the field at fault. Every read is optional:
// an absent field leaves the caller's default. Construct it with the names
// the component knows; any other name is refused at once.
class ParameterReader {
public:
    ParameterReader(const nlohmann::ordered_json& parameters, std::initializer_list<std::string_view> known);

    bool Has(std::string_view name) const;
    void Number(std::string_view name, float& value) const;
    void PositiveNumber(std::string_view name, float& value) const;
    void NonNegativeNumber(std::string_view name, float& value) const;
    // A number in [min, max].
    void NumberIn(std::string_view name, float min, float max, float& value) const;
    void Bool(std::string_view name, bool& value) const;
    void String(std::string_view name, std::string& value) const;
    // One of `choices`; its index.
    void Choice(std::string_view name, std::initializer_list<std::string_view> choices, int& index) const;
    void Vector2(std::string_view name, glm::vec2& value) const;
    // [x, y] with both in [0, 1].
    void UnitVector2(std::string_view name, glm::vec2& value) const;
    void Vector3(std::string_view name, glm::vec3& value) const;
    // "#RRGGBB" (opaque) or "#RRGGBBAA", either case; channels in [0, 1].
    void Color(std::string_view name, glm::vec4& value) const;

private:
    const nlohmann::ordered_json* Find(std::string_view name) const;
    float ReadNumber(std::string_view name, const nlohmann::ordered_json& value) const;

    const nlohmann::ordered_json& _parameters;
};

// "#RRGGBB" or "#RRGGBBAA" as a colour with channels in [0, 1], or nothing.
std::optional<glm::vec4> ParseColorText(std::string_view text);

}  // namespace Engine

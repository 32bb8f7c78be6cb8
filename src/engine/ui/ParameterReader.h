#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/tween/Ease.h"

namespace Engine {

// The one way a component reads its parameters from a template, failing with
// ComponentParameterError naming the field at fault. Every read is optional:
// an absent field leaves the caller's default. Each read, and each Has(),
// names a parameter the component knows; once all are read, RefuseUnknown()
// refuses any other name the template gave. The reader keeps views of the
// names: they outlive it (string literals).
class ParameterReader {
public:
    // Refuses parameters that are not a JSON object. `badValueWords`, when
    // given, word every refused value alike ("expected a child path") in
    // place of each read's own words.
    explicit ParameterReader(const nlohmann::ordered_json& parameters, std::string_view badValueWords = {});

    bool Has(std::string_view name);
    void Number(std::string_view name, float& value);
    void PositiveNumber(std::string_view name, float& value);
    void NonNegativeNumber(std::string_view name, float& value);
    // A number in [min, max].
    void NumberIn(std::string_view name, float min, float max, float& value);
    void Bool(std::string_view name, bool& value);
    void String(std::string_view name, std::string& value);
    // One of `choices`; its index.
    void Choice(std::string_view name, std::initializer_list<std::string_view> choices, int& index);
    void Vector2(std::string_view name, glm::vec2& value);
    // [x, y] with both in [0, 1].
    void UnitVector2(std::string_view name, glm::vec2& value);
    void Vector3(std::string_view name, glm::vec3& value);
    // "#RRGGBB" (opaque) or "#RRGGBBAA", either case; channels in [0, 1].
    void Color(std::string_view name, glm::vec4& value);
    // A curve by its content name ("OutBack").
    void Ease(std::string_view name, Engine::Ease& value);

    // The first parameter, in the template's order, that nothing above asked
    // for: "unknown parameter", or worded after the component ("is not a
    // parameter of LevelHudView") when `componentName` is given.
    void RefuseUnknown(std::string_view componentName = {}) const;

private:
    const nlohmann::ordered_json* Find(std::string_view name);
    float ReadNumber(std::string_view name, const nlohmann::ordered_json& value) const;
    [[noreturn]] void Refuse(std::string_view name, const std::string& words) const;

    const nlohmann::ordered_json& _parameters;
    std::string_view _badValueWords;
    std::vector<std::string_view> _asked;
};

// "#RRGGBB" or "#RRGGBBAA" as a colour with channels in [0, 1], or nothing.
std::optional<glm::vec4> ParseColorText(std::string_view text);

}  // namespace Engine

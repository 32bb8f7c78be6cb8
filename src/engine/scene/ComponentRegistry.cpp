/*
 * Keeps the table from content names to factories and parameter checks. Register refuses a bad
 * entry before storing anything, and Create goes through Validate, so a factory called from here
 * gets a JSON object that has passed its type's own check, if there is one.
 */
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void ComponentRegistry::Register(std::string name, Factory create, Validator validate) {
    if (name.empty()) throw std::invalid_argument("a component type needs a name");
    if (!create) throw std::invalid_argument("component type \"" + name + "\" needs a factory");
    // Needed because emplace on a map keeps the old entry for a duplicate key without reporting an
    // error here.
    if (Knows(name)) throw std::invalid_argument("component type \"" + name + "\" is already registered");
    _types.emplace(std::move(name), Type{std::move(create), std::move(validate)});
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_types.size());
    for (const auto& [name, type] : _types) names.push_back(name);
    return names;
}

const ComponentRegistry::Type& ComponentRegistry::Find(std::string_view name) const {
    auto it = _types.find(name);
    if (it == _types.end()) throw std::out_of_range("unknown component \"" + std::string(name) + "\"");
    return it->second;
}

void ComponentRegistry::Validate(std::string_view name, const nlohmann::ordered_json& parameters) const {
    const Type& type = Find(name);
    // A JSON null fails here too, although RequireNoParameters accepts null when called directly.
    if (!parameters.is_object()) throw ComponentParameterError("", "expected an object");
    if (type.Validate) type.Validate(parameters);
}

Component& ComponentRegistry::Create(std::string_view name, SceneObject& object,
                                     const nlohmann::ordered_json& parameters) const {
    Validate(name, parameters);
    return Find(name).Create(object, parameters);
}

void RequireNoParameters(const nlohmann::ordered_json& parameters) {
    if (parameters.is_null()) return;
    if (!parameters.is_object()) throw ComponentParameterError("", "expected an object");
    // Names only the first key, even when there are several.
    if (!parameters.empty()) throw ComponentParameterError(parameters.begin().key(), "unknown parameter");
}

}  // namespace Engine

#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"

namespace Engine {

class SceneObject;

// A component type refused its parameters. Field is the parameter at fault
// ("radius"), or empty when the parameters as a whole are wrong.
class ComponentParameterError : public std::runtime_error {
public:
    ComponentParameterError(std::string field, const std::string& message)
        : std::runtime_error(message), _field(std::move(field)) {}
    const std::string& Field() const { return _field; }

private:
    std::string _field;
};

// The one table of component types that content may name: a name, a factory
// that adds the component to an object from its parameters (a JSON object),
// and optionally a check of those parameters that templates run when they
// are read, so that bad content fails at load rather than at instantiation.
class ComponentRegistry {
public:
    using Factory = std::function<Component&(SceneObject& object, const nlohmann::ordered_json& parameters)>;
    // Throws ComponentParameterError.
    using Validator = std::function<void(const nlohmann::ordered_json& parameters)>;

    // Throws std::invalid_argument for an empty or already registered name.
    void Register(std::string name, Factory create, Validator validate = {});

    bool Knows(std::string_view name) const { return _types.find(name) != _types.end(); }
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

    // Throws std::out_of_range for an unknown name, ComponentParameterError
    // for parameters its type refuses.
    void Validate(std::string_view name, const nlohmann::ordered_json& parameters) const;
    // Validates, then creates the component on `object`.
    Component& Create(std::string_view name, SceneObject& object, const nlohmann::ordered_json& parameters) const;

private:
    struct Type {
        Factory Create;
        Validator Validate;
    };
    const Type& Find(std::string_view name) const;

    std::map<std::string, Type, std::less<>> _types;
};

// Refuses every parameter: for components that take none.
void RequireNoParameters(const nlohmann::ordered_json& parameters);

// Registers `name` for a component T made with no arguments and no
// parameters (a view that finds what it needs on its object).
template <class T>
void RegisterWithoutParameters(ComponentRegistry& registry, std::string name) {
    registry.Register(
        std::move(name),
        // Generic, so that it is compiled where SceneObject is complete.
        [](auto& object, const nlohmann::ordered_json& parameters) -> Component& {
            RequireNoParameters(parameters);
            return object.template AddComponent<T>();
        },
        RequireNoParameters);
}

// Registers `name` for a component T made from the settings `read` takes out
// of its parameters (throwing ComponentParameterError for bad ones); the
// content check runs the same `read` without making anything.
template <class T, class Read>
void RegisterWithSettings(ComponentRegistry& registry, std::string name, Read read) {
    registry.Register(
        std::move(name),
        [read](auto& object, const nlohmann::ordered_json& parameters) -> Component& {
            return object.template AddComponent<T>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
}

}  // namespace Engine

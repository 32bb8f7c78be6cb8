#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"

namespace Tidewren {

// Reads a screen view's parameters, each the path of a child of the view's
// object, into the Settings members they name; a value that is not a
// string, or a name the view does not know, is refused naming it.
template <class Settings>
Settings ReadChildPaths(const nlohmann::ordered_json& parameters,
                        std::initializer_list<std::pair<const char*, std::string Settings::*>> fields,
                        const char* viewName) {
    Settings settings;
    for (const auto& [key, value] : parameters.items()) {
        if (!value.is_string()) throw Engine::ComponentParameterError(key, "expected a child path");
        bool known = false;
        for (const auto& [name, field] : fields) {
            if (key != name) continue;
            settings.*field = value.template get<std::string>();
            known = true;
        }
        if (!known) throw Engine::ComponentParameterError(key, std::string("is not a parameter of ") + viewName);
    }
    return settings;
}

}  // namespace Tidewren

#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Testing {

inline std::string ReadContentFile(const std::string& reference) {
    std::ifstream in(std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content" / reference);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A component that keeps the parameters it was made with.
class ParameterProbe : public Engine::Component {
public:
    explicit ParameterProbe(nlohmann::ordered_json parameters) : Parameters(std::move(parameters)) {}
    nlohmann::ordered_json Parameters;
};

// The engine's components plus "Probe" (any parameters) and "Counter"
// ({"count": non-negative integer}).
inline void RegisterTestComponents(Engine::ComponentRegistry& registry, Engine::PhysicsWorld& physics) {
    Engine::RegisterPhysicsComponents(registry, physics);
    registry.Register("Probe", [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
        return object.AddComponent<ParameterProbe>(parameters);
    });
    registry.Register(
        "Counter",
        [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<ParameterProbe>(parameters);
        },
        [](const nlohmann::ordered_json& parameters) {
            if (!parameters.contains("count")) throw Engine::ComponentParameterError("count", "required");
            if (!parameters["count"].is_number_unsigned()) {
                throw Engine::ComponentParameterError("count", "expected a whole number of at least 0");
            }
        });
}

}  // namespace Testing

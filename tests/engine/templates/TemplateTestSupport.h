#pragma once

#include <string>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "support/ShippedContent.h"

namespace Testing {

inline std::string ReadContentFile(const std::string& reference) { return ShippedFile(reference); }

// A character-shaped template of engine parts only: a capsule with a
// trigger and a character controller, an inactive child and a turned one.
inline constexpr const char* kCharacterTemplate = R"({
  "name": "Player",
  "position": [0, 0, -2],
  "mesh": { "shape": "capsule", "radius": 0.4, "height": 1.8, "color": "#3A7BD5" },
  "collider": { "shape": "sphere", "radius": 0.6, "trigger": true },
  "components": [
    { "type": "CharacterController", "parameters": { "radius": 0.4, "height": 1.8 } }
  ],
  "children": [
    {
      "name": "SwampZone",
      "active": false,
      "position": [0, 0.05, 2.5],
      "mesh": { "shape": "plane", "size": [5, 5], "color": "#7FD67F" }
    },
    {
      "name": "Hat",
      "position": [0, 1.9, 0],
      "rotation": [-10, 0, 5],
      "mesh": { "shape": "cylinder", "radius": 0.25, "height": 0.2, "color": "#D53A3A" }
    }
  ]
})";

// A crystal of engine parts only, turned and scaled, with a trigger and an
// inactive child (the game's own crystal carries its view besides).
inline constexpr const char* kCrystalTemplate = R"({
  "name": "Crystal",
  "rotation": [0, 45, 0],
  "scale": [0.8, 0.8, 0.8],
  "mesh": { "shape": "cone", "radius": 0.3, "height": 0.7, "color": "#B388FF" },
  "collider": { "shape": "sphere", "center": [0, 0.35, 0], "radius": 0.4, "trigger": true },
  "children": [
    {
      "name": "PickupEffect",
      "active": false,
      "position": [0, 0.5, 0],
      "mesh": { "shape": "sphere", "radius": 0.5, "color": "#FFFFFF" }
    }
  ]
})";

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

/*
 * Registers the character controller under its content name, with one function that builds it from
 * JSON parameters and one that only checks them. Both go through the same reader, so they accept
 * the same input.
 */
#include "engine/physics/PhysicsComponents.h"

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

struct ControllerParameters {
    float Radius = 0.5f;
    float Height = 2.0f;
};

ControllerParameters ReadControllerParameters(const nlohmann::ordered_json& parameters) {
    ControllerParameters read;
    for (const auto& [key, value] : parameters.items()) {
        if (key != "radius" && key != "height") throw ComponentParameterError(key, "unknown parameter");
        if (!value.is_number() || !std::isfinite(value.get<double>()) || !(value.get<double>() > 0.0)) {
            throw ComponentParameterError(key, "expected a positive number");
        }
        (key == "radius" ? read.Radius : read.Height) = value.get<float>();
    }
    // Checked after the loop, once defaults and given values are combined: a radius of 1.5 alone
    // fails, as the default height of 2 is below 3.
    if (read.Height < 2.0f * read.Radius) {
        throw ComponentParameterError("height", "expected at least twice the radius");
    }
    return read;
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry, PhysicsWorld& world) {
    registry.Register(
        "CharacterController",
        [&world](SceneObject& object, const nlohmann::ordered_json& parameters) -> Component& {
            // Read before the component is added, so bad parameters throw with the object
            // unchanged.
            const ControllerParameters read = ReadControllerParameters(parameters);
            return object.AddComponent<CharacterController>(world, read.Radius, read.Height);
        },
        [](const nlohmann::ordered_json& parameters) { ReadControllerParameters(parameters); });
}

}  // namespace Engine

/*
 * Parses the parameters and adds the component in the first callback; the second parses and drops
 * the result, so bad parameters throw without touching any object.
 */
#include "engine/animation/AnimatorComponent.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void RegisterAnimatorComponent(ComponentRegistry& registry) {
    registry.Register(
        "Animator",
        [](SceneObject& object, const nlohmann::ordered_json& parameters) -> Component& {
            return object.AddComponent<Animator>(ParseAnimatorSettings(parameters));
        },
        [](const nlohmann::ordered_json& parameters) { ParseAnimatorSettings(parameters); });
}

}  // namespace Engine

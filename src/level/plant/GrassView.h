#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"

namespace Engine {
class SceneObject;
}

namespace Tidewren {

// Scenery grass that sways when the player walks into it: "Touch" on its
// animator (on its object or below) once per entry of a collider whose
// object is the player's; the animals of the trail and anything else pass
// without a sway. Needs a trigger collider on its object.
class GrassView final : public Engine::Component {
public:
    static constexpr Engine::AnimatorParameter Touch{"Touch"};

protected:
    void OnTriggerEnter(Engine::SceneObject& other) override;

private:
    Engine::ComponentHandle<Engine::Animator> _animator;
    bool _animatorLooked = false;
};

// "GrassView" (no parameters).
void RegisterGrassView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

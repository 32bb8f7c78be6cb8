#pragma once

#include <glm/vec2.hpp>

#include "engine/animation/Animator.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/IReadOnlyReactiveEvent.h"

namespace Tidewren {

// Drives the character's animator: the run animation while the player moves
// ("IsMoving", switched only when moving starts or stops), the swamp
// animation while swamping ("IsSwamping"), and "AnimalReveal" each time an
// animal joins. The animator is the first one on the view's object or below.
class PlayerAnimatorView final : public Engine::Component {
public:
    static constexpr Engine::AnimatorParameter IsMoving{"IsMoving"};
    static constexpr Engine::AnimatorParameter IsSwamping{"IsSwamping"};
    static constexpr Engine::AnimatorParameter AnimalReveal{"AnimalReveal"};

    struct Ctx {
        Engine::IReadOnlyReactiveProperty<glm::vec2>* MovementInput;
        Engine::IReadOnlyReactiveProperty<bool>* SwampingInProgress;
        Tools::IReadOnlyReactiveTrigger* OnAnimalSwamped;
    };

    // The subscriptions end with the view's object.
    void SetCtx(const Ctx& ctx);
    bool AnimatorRunState() const { return _animatorRunState; }

private:
    void OnMovement(glm::vec2 movement);

    Ctx _ctx{};
    Engine::ComponentHandle<Engine::Animator> _animator;
    bool _animatorRunState = false;
};

// "PlayerAnimatorView" (no parameters).
void RegisterPlayerAnimatorView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

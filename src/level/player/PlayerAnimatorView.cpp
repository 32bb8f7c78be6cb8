/*
 * Forwards movement, swamping and animal events to the character's animator through subscriptions
 * tied to the view's object, keeping the last run state to spot changes.
 */
#include "level/player/PlayerAnimatorView.h"

#include "engine/scene/SceneObject.h"
#include "level/player/PlayerView.h"

namespace Tidewren {

void PlayerAnimatorView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    // Without an animator the handle stays empty and the callbacks below set nothing.
    if (auto* animator = Object().GetComponentInChildren<Engine::Animator>(true)) {
        _animator = Object().HandleOf(*animator);
    }
    Engine::SceneObject& object = Object();
    object.TieToLifetime(_ctx.MovementInput->Subscribe([this](const glm::vec2& movement) { OnMovement(movement); }));
    object.TieToLifetime(_ctx.SwampingInProgress->Subscribe([this](const bool& swamping) {
        if (Engine::Animator* animator = _animator.Get()) animator->SetBool(IsSwamping, swamping);
    }));
    object.TieToLifetime(_ctx.OnAnimalSwamped->Subscribe([this] {
        if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(AnimalReveal);
    }));
}

void PlayerAnimatorView::OnMovement(glm::vec2 movement) {
    // Uses the view's own test for standing still, so animation and movement agree on it.
    const bool moving = !PlayerView::IsStill(movement);
    if (moving == _animatorRunState) return;
    // Recorded even without an animator, so AnimatorRunState() still follows the movement.
    _animatorRunState = moving;
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(IsMoving, moving);
}

void RegisterPlayerAnimatorView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<PlayerAnimatorView>(registry, "PlayerAnimatorView");
}

}  // namespace Tidewren

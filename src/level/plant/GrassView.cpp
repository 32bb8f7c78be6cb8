/*
 * Turns the player's entry into the grass's trigger collider into an animator trigger, looking the
 * animator up at the first such entry and keeping a handle to it.
 */
#include "level/plant/GrassView.h"

#include "engine/scene/SceneObject.h"
#include "content/IPlayer.h"

namespace Tidewren {

void GrassView::OnTriggerEnter(Engine::SceneObject& other) {
    if (other.GetComponent<IPlayer>() == nullptr) return;
    // Set even when no animator is found, so grass without one searches its children once and not
    // at every touch.
    if (!_animatorLooked) {
        _animatorLooked = true;
        if (auto* animator = Object().GetComponentInChildren<Engine::Animator>(true)) {
            _animator = Object().HandleOf(*animator);
        }
    }
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(Touch);
}

void RegisterGrassView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<GrassView>(registry, "GrassView");
}

}  // namespace Tidewren

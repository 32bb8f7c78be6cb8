/*
 * Collects the animators found when the view is bound and, after the base view has handled the end
 * of a swamping, sets the shake trigger on those that still exist.
 */
#include "level/plant/PlantView.h"

#include "engine/scene/SceneObject.h"

namespace Tidewren {

void PlantView::OnBound() {
    std::vector<Engine::Animator*> animators;
    Object().GetComponentsInChildren(animators, true);
    for (Engine::Animator* animator : animators) _plantAnimators.push_back(animator->Object().HandleOf(*animator));
}

void PlantView::OnSwampCompleted() {
    SwampableView::OnSwampCompleted();
    for (const auto& handle : _plantAnimators) {
        // An animator that is gone by then gives null and is skipped.
        if (Engine::Animator* animator = handle.Get()) animator->SetTrigger(Shake);
    }
}

void RegisterPlantView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<PlantView>(registry, "PlantView");
}

}  // namespace Tidewren

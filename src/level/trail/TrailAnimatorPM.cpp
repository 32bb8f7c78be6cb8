/*
 * Keeps an entry for each trail animal that has an Animator, added and erased as the transforms
 * collection changes. Triggers and the walking flag go out by going through those entries, so one
 * arrival also reaches the animals already there. Objects and animators are held as handles and
 * looked up again at each use.
 */
#include "level/trail/TrailAnimatorPM.h"

#include "engine/scene/SceneObject.h"

namespace Tidewren {

TrailAnimatorPM::TrailAnimatorPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.AnimalsTransforms->ObserveAdd(
        [this](const std::size_t&, const Engine::ObjectHandle& animal) { OnAdded(animal); }));
    AddForDisposal(_ctx.AnimalsTransforms->ObserveRemove(
        [this](const std::size_t&, const Engine::ObjectHandle& animal) { OnRemoved(animal); }));
    AddForDisposal(_ctx.TrailIsMoving->Subscribe([this](const bool& moving) { SetMoving(moving); }));
}

void TrailAnimatorPM::OnAdded(const Engine::ObjectHandle& animal) {
    const Engine::SceneObject* object = animal.Get();
    if (object == nullptr) return;
    if (auto* animator = object->GetComponentInChildren<Engine::Animator>(true)) {
        if (_ctx.Services->Random != nullptr) animator->SetSpeed(_ctx.Services->Random->Range(MinSpeed, MaxSpeed));
        _animators.push_back({animal, animator->Object().HandleOf(*animator)});
    }
    // The flag is read here as well, because the subscription passes a change only to animals
    // listed at that moment and a newcomer would miss the current value.
    const bool moving = _ctx.TrailIsMoving->Value();
    for (const AnimalAnimator& entry : _animators) {
        Engine::Animator* each = entry.Animator.Get();
        // A handle whose animator is gone gives null; its entry stays until OnRemoved erases it.
        if (each == nullptr) continue;
        each->SetTrigger(entry.Animal == animal ? Appear : Happy);
        each->SetBool(IsMoving, moving);
    }
}

void TrailAnimatorPM::OnRemoved(const Engine::ObjectHandle& animal) {
    std::erase_if(_animators, [&animal](const AnimalAnimator& entry) { return entry.Animal == animal; });
}

void TrailAnimatorPM::SetMoving(bool moving) {
    for (const AnimalAnimator& entry : _animators) {
        if (Engine::Animator* animator = entry.Animator.Get()) animator->SetBool(IsMoving, moving);
    }
}

}  // namespace Tidewren

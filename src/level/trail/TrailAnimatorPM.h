#pragma once

#include <cstddef>
#include <vector>

#include "framework/EngineServices.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorParameter.h"
#include "engine/random/Random.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"

namespace Tidewren {

// Drives the animators of the trail's animals (the first Animator on each
// animal's object or below; animals without one are left out). Each plays at
// its own speed, drawn once in [MinSpeed, MaxSpeed], so the file does not
// bob in step. A newcomer plays "Appear" and every other animal "Happy"
// (also when the newcomer itself has no animator); "IsMoving" follows
// whether the trail walks, on every animal, newcomers included.
class TrailAnimatorPM final : public Tools::BaseDisposable {
public:
    static constexpr Engine::AnimatorParameter IsMoving{"IsMoving"};
    static constexpr Engine::AnimatorParameter Happy{"Happy"};
    static constexpr Engine::AnimatorParameter Appear{"Appear"};
    static constexpr float MinSpeed = 0.8f;
    static constexpr float MaxSpeed = 1.2f;

    struct Ctx {
        Engine::ReactiveCollection<Engine::ObjectHandle>* AnimalsTransforms;
        Engine::IReadOnlyReactiveProperty<bool>* TrailIsMoving;
        // Without Random every animal plays at its template's speed.
        const Tools::EngineServices* Services;
    };

    explicit TrailAnimatorPM(Ctx ctx);

    // Animals whose animator is driven.
    std::size_t AnimatorCount() const { return _animators.size(); }

private:
    struct AnimalAnimator {
        Engine::ObjectHandle Animal;
        Engine::ComponentHandle<Engine::Animator> Animator;
    };

    void OnAdded(const Engine::ObjectHandle& animal);
    void OnRemoved(const Engine::ObjectHandle& animal);
    void SetMoving(bool moving);

    Ctx _ctx;
    std::vector<AnimalAnimator> _animators;
};

}  // namespace Tidewren

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/EngineServices.h"
#include "engine/core/Subscription.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/PristineTree.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/ISwampTarget.h"
#include "content/ResourceType.h"
#include "content/SwampSettings.h"

namespace Tidewren {

struct ContentProvider;

// A heap or plant as the swamper sees it. On each spawn it shows a
// composition as the template makes it (the pieces are the composition
// root's direct children) that bounces in; while swamp accumulates the pieces shake harder and harder;
// at the burst the pieces fly into the player one every SwampInterval, each
// arrival raising OnResourceSwamped with ResourceType, and when
// FinalResourceType is not None the last piece follows on its own after
// FinalSwampDelay + SwampInterval × n and raises FinalResourceType. The
// target counts as swamped from SwampDuration + SwampInterval × n (+
// FinalSwampDelay with a final piece) after the burst until the next spawn.
//
// A burst flies the pieces it found when it started, whatever spawns
// meanwhile: a respawn during a burst never hands the new composition's
// pieces to the old burst, and the old burst's completion does not mark the
// new composition swamped. A composition is put away once every piece it
// launched has arrived (or at the next spawn when it never burst): its
// tweens and timers end and it waits, inactive, under the target, to be put
// back as made (Tools::PristineTree) for a later spawn instead of being made
// anew. So a target keeps as many compositions as were ever out at once
// (one, and one more for each burst still flying at a respawn).
class SwampableView : public Engine::Component, public ISwampTarget {
public:
    // Seconds of one shake; the shake gets stronger after each.
    static constexpr double IncreaseShakeStrengthTimeStep = 0.1;
    static constexpr double BounceInSeconds = 0.5;
    static constexpr double TurnToPlayerSeconds = 0.05;

    struct Ctx {
        Tools::ReactiveTrigger* ApplySwamp;
        Tools::ReactiveEvent<Tidewren::ResourceType>* OnResourceSwamped;
        Tools::IReadOnlyReactiveTrigger* StartSwamp;
        Engine::IReadOnlyReactiveProperty<bool>* SwampIsAccumulating;
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Tools::IReadOnlyReactiveTrigger* Spawn;
        Tidewren::SwampSettings SwampSettings;
        Tidewren::ResourceType ResourceType;
        Tidewren::ResourceType FinalResourceType;
        std::shared_ptr<const Engine::ObjectTemplate> ResourceCompositionPrefab;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    // Binds for the lifetime of the object: the shake follows
    // SwampIsAccumulating (at once), StartSwamp bursts, Spawn rebuilds.
    void SetCtx(Ctx ctxToSet);

    bool Swamped() const override { return _swamped; }
    void ApplySwamp() override;

    // The composition shown now (null before the first spawn, or without a
    // composition template).
    Engine::SceneObject* ItemsComposition() const { return _itemsComposition.Get(); }
    // Compositions whose pieces are still on their way to the player.
    std::size_t CompositionsInFlight() const { return _compositionsInFlight; }

protected:
    // Once, when bound, before the first spawn: the template's own parts
    // are all there is under the object.
    virtual void OnBound() {}
    // Once per composition, when it is made, before it is remembered as
    // made: what is added here comes back with it on every later spawn, and
    // after the template's pieces, so it neither bounces in nor counts
    // towards the shake's length (it still shakes and flies).
    virtual void OnCompositionMade(Engine::SceneObject& /*composition*/) {}
    // After the pieces are in place and the shake is set up.
    virtual void OnSpawn() {}
    // The burst of the current spawn is over.
    virtual void OnSwampCompleted();
    void OnDestroy() override { _completionTimer.Dispose(); }

    const Ctx& ContextRecord() const { return _ctx; }

private:
    // What one burst flies: fixed when it starts.
    struct Burst {
        Engine::ObjectHandle Composition;
        std::uint32_t Generation = 0;
        std::size_t PiecesLeft = 0;
    };

    struct Composition {
        Engine::ObjectHandle Object;
        Tools::PristineTree Pristine;
        // The template's pieces, those that bounce in.
        std::size_t Pieces = 0;
        bool Shown = false;
    };

    void SpawnComposition();
    // Null without a template; `pieces` gets its template's piece count.
    Engine::SceneObject* TakeComposition(std::size_t& pieces);
    void PutAway(const Engine::ObjectHandle& composition);
    void InitShakingParameters(std::size_t pieces);
    void OnAccumulatingSwampStateChange(bool state);
    void StartShaking();
    void StopShaking();
    void PlaySwamp();
    void PlayFinalSwamp(const std::shared_ptr<Burst>& burst, const Engine::ObjectHandle& piece);
    void TweenToPlayer(Engine::SceneObject& piece, std::function<void()> arrival);
    void Arrive(const std::shared_ptr<Burst>& burst, const Engine::ObjectHandle& piece, Tidewren::ResourceType type);
    void CompleteSwamp(std::uint32_t generation);

    Ctx _ctx{};
    bool _bound = false;
    Engine::ObjectHandle _itemsComposition;
    // Every composition made and not destroyed, shown or put away.
    std::vector<Composition> _compositions;
    // Counts spawns; a burst's completion only counts for its own spawn.
    std::uint32_t _generation = 0;
    // Whether the current composition has burst (then its last arrival
    // destroys it).
    bool _compositionBurst = false;
    std::size_t _compositionsInFlight = 0;
    std::vector<Engine::SequenceHandle> _shakingTweeners;
    float _currentShakeStrength = 0.0f;
    float _increaseShakeStrengthStep = 0.0f;
    float _loopsCount = 0.0f;
    bool _swamped = false;
    Engine::Subscription _completionTimer;
};

}  // namespace Tidewren

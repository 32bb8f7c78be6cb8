#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "framework/EngineServices.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/tween/TweenRunner.h"
#include "framework/PristineTree.h"
#include "framework/ReactiveTrigger.h"
#include "content/IPickableResource.h"

namespace Tidewren {

// The root of the crystal's template. Each launch it jumps once from where
// the template puts it to its landing spot, and it can be picked up exactly
// while Interactivity holds: its collider is on only then. Picked up, it
// leaves its pick-up effect behind at the top of the scene for EffectSeconds
// (so the effect outlives the farm and the level it came from), reports the
// pick-up and parks its own object, inactive, at the top of the scene. A
// second pick-up does nothing. Once its effect is back (IsReusable) it can
// be launched again, under any parent, as the template made it
// (Tools::PristineTree). Destroyed while its effect shows, it leaves the
// effect to end at its time.
class CrystalView final : public Engine::Component, public IPickableResource {
public:
    struct Settings {
        // Child path of the effect, shown on pick-up.
        std::string OnPickedUpVFX = "PickupEffect";
        // Child path of the collider; empty: the one on the root.
        std::string Collider;
    };
    struct Ctx {
        Tools::ReactiveTrigger* OnPickedUp;
        Engine::IReadOnlyReactiveProperty<bool>* Interactivity;
        const Tools::EngineServices* Services;
    };
    // One launch: to TargetPosition in the parent's space, in a jump of
    // that height and duration.
    struct Launch {
        glm::vec3 TargetPosition;
        float CrystalGenerationSpawnPower;
        double CrystalGenerationSpawnDuration;
    };

    static constexpr double EffectSeconds = 2.0;
    // The effect's burst: it grows by this factor over its first moments.
    static constexpr float EffectGrowth = 1.6f;
    static constexpr double EffectGrowthSeconds = 0.35;

    explicit CrystalView(Settings settings) : _settings(std::move(settings)) {}

    // Once, right after the template was made.
    void SetCtx(const Ctx& ctx);
    // The first launch, or another once IsReusable (under `parent`, null for
    // the top of the scene). False when the crystal cannot be used again:
    // its tree lost a part; it is left as it was.
    bool Start(Engine::SceneObject* parent, const Launch& launch);

    Tidewren::ResourceType ResourceType() const override { return Tidewren::ResourceType::Crystal; }
    void OnPickedUp() override;
    bool WasPickedUp() const override { return _pickedUp; }

    // Parks it as a pick-up does, without the effect or the report; one
    // picked up already is left as it is.
    void PutAway();

    // Whether its collider takes part in physics now.
    bool IsCollectable() const;
    // Picked up, and its effect is back (or it has none).
    bool IsReusable() const;

protected:
    void OnDestroy() override;

private:
    void Park();
    void ShowOnPickedUpVFX();
    void BringEffectBack();
    void OnInteractivityChanged(bool value);
    Engine::Collider* FindCollider();

    Settings _settings;
    Ctx _ctx{};
    bool _bound = false;
    bool _pickedUp = false;
    bool _colliderLookedUp = false;
    bool _launched = false;
    bool _effectOut = false;
    Engine::ComponentHandle<Engine::Collider> _collider;
    Engine::ObjectHandle _onPickedUpVFX;
    Tools::PristineTree _pristine;
    // While the effect shows: when it ends, and the timer that brings it back.
    Engine::Ticks _effectEnds = 0;
    Engine::Subscription _effectTimer;
};

// "CrystalView" with parameters pickupEffect and collider (child paths;
// defaults in CrystalView::Settings).
void RegisterCrystalView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

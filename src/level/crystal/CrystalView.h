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
#include "framework/ReactiveTrigger.h"
#include "content/IPickableResource.h"

namespace Tidewren {

// The root of the crystal's template. It jumps once from where the template
// puts it to its landing spot, and can be picked up exactly while
// Interactivity holds: its collider is on only then. Picked up, it leaves
// its pick-up effect behind at the top of the scene for EffectSeconds (so the
// effect outlives the farm and the level it came from), reports the pick-up
// and destroys its own object. A second pick-up does nothing.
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
        glm::vec3 TargetPosition;
        float CrystalGenerationSpawnPower;
        double CrystalGenerationSpawnDuration;
        const Tools::EngineServices* Services;
    };

    static constexpr double EffectSeconds = 2.0;
    // The effect's burst: it grows by this factor over its first moments.
    static constexpr float EffectGrowth = 1.6f;
    static constexpr double EffectGrowthSeconds = 0.35;

    explicit CrystalView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);

    Tidewren::ResourceType ResourceType() const override { return Tidewren::ResourceType::Crystal; }
    void OnPickedUp() override;
    bool WasPickedUp() const override { return _pickedUp; }

    // Whether its collider takes part in physics now.
    bool IsCollectable() const;

private:
    void ShowOnPickedUpVFX();
    void OnInteractivityChanged(bool value);
    Engine::Collider* FindCollider();

    Settings _settings;
    Ctx _ctx{};
    bool _bound = false;
    bool _pickedUp = false;
    bool _colliderLookedUp = false;
    Engine::ComponentHandle<Engine::Collider> _collider;
    Engine::ObjectHandle _onPickedUpVFX;
};

// "CrystalView" with parameters pickupEffect and collider (child paths;
// defaults in CrystalView::Settings).
void RegisterCrystalView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

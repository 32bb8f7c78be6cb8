#include "level/crystal/CrystalView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Tidewren {

// The current interactivity (false while jumping) arrives at once, so the
// collider is off before the first physics step can see it.
void CrystalView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _bound = true;
    _onPickedUpVFX = Object().FindHandle(_settings.OnPickedUpVFX);
    Object().TieToLifetime(
        _ctx.Interactivity->Subscribe([this](const bool& value) { OnInteractivityChanged(value); }));
    if (_ctx.Services->Tweens != nullptr) {
        _ctx.Services->Tweens->LocalJump(Object(), _ctx.TargetPosition, _ctx.CrystalGenerationSpawnPower, 1,
                               _ctx.CrystalGenerationSpawnDuration);
    } else {
        Object().SetLocalPosition(_ctx.TargetPosition);
    }
}

void CrystalView::OnPickedUp() {
    if (_pickedUp || Object().IsDestroyed()) return;
    _pickedUp = true;
    ShowOnPickedUpVFX();
    if (_bound) _ctx.OnPickedUp->Invoke();
    Object().Destroy();
}

bool CrystalView::IsCollectable() const {
    const Engine::Collider* collider = _collider.Get();
    return !_pickedUp && collider != nullptr && collider->IsInWorld();
}

// The effect's timer is tied to the effect alone: whatever destroys the
// farm or the level after the pick-up leaves it to run its two seconds.
void CrystalView::ShowOnPickedUpVFX() {
    Engine::SceneObject* effect = _onPickedUpVFX.Get();
    if (effect == nullptr) return;
    effect->SetParent(nullptr, true);
    effect->SetActive(true);
    Engine::ObjectHandle handle = effect->Handle();
    effect->TieToLifetime(Object().GetScene().GetScheduler().After(EffectSeconds, [handle] {
        if (Engine::SceneObject* shown = handle.Get()) shown->Destroy();
    }));
    if (_ctx.Services->Tweens != nullptr) {
        _ctx.Services->Tweens->Scale(*effect, effect->LocalScale() * EffectGrowth, EffectGrowthSeconds);
    }
}

void CrystalView::OnInteractivityChanged(bool value) {
    if (Engine::Collider* collider = FindCollider()) collider->SetEnabled(value);
}

Engine::Collider* CrystalView::FindCollider() {
    if (!_colliderLookedUp) {
        _colliderLookedUp = true;
        Engine::SceneObject* holder = _settings.Collider.empty() ? &Object() : Object().Find(_settings.Collider);
        if (auto* collider = holder ? holder->GetComponent<Engine::Collider>() : nullptr) {
            _collider = holder->HandleOf(*collider);
        }
    }
    return _collider.Get();
}

void RegisterCrystalView(Engine::ComponentRegistry& registry) {
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        CrystalView::Settings settings;
        reader.String("pickupEffect", settings.OnPickedUpVFX);
        reader.String("collider", settings.Collider);
        reader.RefuseUnknown();
        return settings;
    };
    registry.Register(
        "CrystalView",
        [read](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<CrystalView>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
}

}  // namespace Tidewren

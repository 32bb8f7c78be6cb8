/*
 * Moves a crystal's object through launch, pick-up and parking, and lends its effect to the scene
 * meanwhile. SetCtx must come before Start, as it records the tree that a relaunch restores and
 * supplies the services. OnPickedUp and PutAway both end in Park; they differ in that only the
 * first shows the effect and tells the subscribers. _pickedUp and _effectOut together decide
 * whether the crystal may be started again.
 */
#include "level/crystal/CrystalView.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Tidewren {

// The current interactivity (false while jumping) arrives at once, so the
// collider is off before the first physics step can see it.
void CrystalView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _bound = true;
    // Looked up while the effect is still below the crystal; the handle goes on finding it after
    // it has moved to the top of the scene.
    _onPickedUpVFX = Object().FindHandle(_settings.OnPickedUpVFX);
    _pristine = Tools::PristineTree(Object());
    Object().TieToLifetime(
        _ctx.Interactivity->Subscribe([this](const bool& value) { OnInteractivityChanged(value); }));
}

bool CrystalView::Start(Engine::SceneObject* parent, const Launch& launch) {
    Engine::SceneObject& object = Object();
    // Skipped on the first launch, where `parent` is not used. Later on, IsReusable makes sure the
    // effect is back below the crystal before the tree is restored.
    if (_launched) {
        // Its local pose is put back first and kept under the new parent.
        if (!IsReusable() || !_pristine.Restore(object)) return false;
        object.SetParent(parent, false);
        _pickedUp = false;
        object.SetActive(true);
    }
    _launched = true;
    if (_ctx.Services->Tweens != nullptr) {
        _ctx.Services->Tweens->LocalJump(object, launch.TargetPosition, launch.CrystalGenerationSpawnPower, 1,
                                         launch.CrystalGenerationSpawnDuration);
    } else {
        // Without tweens there is no jump and the crystal stands at its target at once; the
        // logic's wait for the landing still runs.
        object.SetLocalPosition(launch.TargetPosition);
    }
    return true;
}

void CrystalView::OnPickedUp() {
    if (_pickedUp || Object().IsDestroyed()) return;
    // Set before the trigger fires, so a subscriber that calls back in finds the crystal taken and
    // cannot have it counted twice.
    _pickedUp = true;
    // The effect has to leave the crystal before Park switches the object off, or it would be
    // hidden along with it.
    ShowOnPickedUpVFX();
    if (_bound) _ctx.OnPickedUp->Invoke();
    // A subscriber may have destroyed the object during Invoke.
    if (Object().IsDestroyed()) return;
    Park();
}

void CrystalView::PutAway() {
    if (_pickedUp || Object().IsDestroyed()) return;
    // Marked as picked up though nobody took it: with no effect out, this makes it reusable
    // straight away.
    _pickedUp = true;
    Park();
}

void CrystalView::Park() {
    // Stops a jump still in progress, which would otherwise go on moving the parked object.
    if (_ctx.Services != nullptr && _ctx.Services->Tweens != nullptr) _ctx.Services->Tweens->Kill(Object());
    Object().SetActive(false);
    Object().SetParent(nullptr, false);
}

bool CrystalView::IsReusable() const { return _pickedUp && !_effectOut && !Object().IsDestroyed(); }

bool CrystalView::IsCollectable() const {
    const Engine::Collider* collider = _collider.Get();
    return !_pickedUp && collider != nullptr && collider->IsInWorld();
}

// The effect stands at the top of the scene for its two seconds, whatever
// destroys the farm or the level meanwhile, then comes back to the crystal
// for its next pick-up.
void CrystalView::ShowOnPickedUpVFX() {
    Engine::SceneObject* effect = _onPickedUpVFX.Get();
    // An effect with no parent is already at the top of the scene, so there is nothing to detach.
    if (effect == nullptr || effect->Parent() == nullptr) return;
    effect->SetParent(nullptr, true);
    effect->SetActive(true);
    Engine::Scheduler& scheduler = Object().GetScene().GetScheduler();
    _effectOut = true;
    // Kept so that OnDestroy can work out how much of the effect's time is left.
    _effectEnds = scheduler.Time().Time + Engine::SecondsToTicks(EffectSeconds);
    _effectTimer = scheduler.After(EffectSeconds, [this] { BringEffectBack(); });
    if (_ctx.Services != nullptr && _ctx.Services->Tweens != nullptr) {
        _ctx.Services->Tweens->Scale(*effect, effect->LocalScale() * EffectGrowth, EffectGrowthSeconds);
    }
}

void CrystalView::BringEffectBack() {
    // Cleared even if the effect itself is gone, so that losing it does not keep the crystal from
    // being used again.
    _effectOut = false;
    Engine::SceneObject* effect = _onPickedUpVFX.Get();
    if (effect == nullptr) return;
    // Ends the growth before the effect is put back, so that no tween goes on scaling it under the
    // crystal.
    if (_ctx.Services != nullptr && _ctx.Services->Tweens != nullptr) _ctx.Services->Tweens->Kill(*effect);
    effect->SetActive(false);
    effect->SetParent(&Object(), false);
}

// Going while its effect shows, the crystal hands the effect a timer of its
// own for the time it has left.
void CrystalView::OnDestroy() {
    if (!_effectOut) return;
    _effectOut = false;
    // This timer's callback uses `this`, so it must not outlive the crystal.
    _effectTimer.Dispose();
    Engine::SceneObject* effect = _onPickedUpVFX.Get();
    // An effect still below the crystal is destroyed with it and needs no timer.
    if (effect == nullptr || effect->IsDescendantOf(Object())) return;
    Engine::Scheduler& scheduler = Object().GetScene().GetScheduler();
    // Destroyed half a second into a two-second effect, this leaves 1.5 s; the max keeps an end
    // already past from giving a negative wait.
    const double left = Engine::TicksToSeconds(std::max<Engine::Ticks>(_effectEnds - scheduler.Time().Time, 0));
    Engine::ObjectHandle handle = effect->Handle();
    // Captures the handle rather than the crystal, and is tied to the effect, so it is dropped if
    // the effect goes earlier.
    effect->TieToLifetime(scheduler.After(left, [handle] {
        if (Engine::SceneObject* shown = handle.Get()) shown->Destroy();
    }));
}

void CrystalView::OnInteractivityChanged(bool value) {
    if (Engine::Collider* collider = FindCollider()) collider->SetEnabled(value);
}

Engine::Collider* CrystalView::FindCollider() {
    // Looked up on first use, which is during SetCtx, when the current flag arrives. A failed
    // search is remembered too and not repeated.
    if (!_colliderLookedUp) {
        _colliderLookedUp = true;
        // An empty setting means the collider is on the crystal's own object.
        Engine::SceneObject* holder = _settings.Collider.empty() ? &Object() : Object().Find(_settings.Collider);
        if (auto* collider = holder ? holder->GetComponent<Engine::Collider>() : nullptr) {
            _collider = holder->HandleOf(*collider);
        }
    }
    return _collider.Get();
}

void RegisterCrystalView(Engine::ComponentRegistry& registry) {
    // Shared by both callbacks below: one builds the component from the settings, the other
    // discards them and serves only to check the parameters.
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

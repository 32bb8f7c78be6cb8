/*
 * Binds the camera's rig to the level: target changes go to the rig, and places to show go to a
 * CameraReveals made when there are a rig and tweens. Both subscriptions are tied to the object's
 * lifetime. RegisterCameraView makes the component available to templates and reads the visits'
 * timing and zoom from their parameters.
 */
#include "level/camera/CameraView.h"

#include "engine/camera/FollowCameraRig.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Tidewren {

namespace {

// Glide, hold and return are each held to this, so one visit set by a template lasts 15 seconds at
// most.
constexpr float MaxRevealPartSeconds = 5.0f;

}  // namespace

void CameraView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    // The handle comes first: the reveals are built with it, and SetTarget finds the rig through
    // it.
    if (auto* rig = Object().GetComponent<Engine::FollowCameraRig>()) _virtualCamera = Object().HandleOf(*rig);
    if (_virtualCamera && _ctx.Services != nullptr && _ctx.Services->Tweens != nullptr) {
        // Made before the subscription below, whose callback uses _reveals without a check.
        _reveals = std::make_unique<CameraReveals>(_revealSettings, Object(), _virtualCamera, *_ctx.Services->Tweens);
        Object().TieToLifetime(
            _ctx.RevealPlace->SubscribeWithSkip([this](const glm::vec3& place) { _reveals->Show(place); }));
    }
    Object().TieToLifetime(_ctx.Target->Subscribe([this](const Engine::ObjectHandle& target) { SetTarget(target); }));
}

void CameraView::SetTarget(const Engine::ObjectHandle& target) {
    Engine::FollowCameraRig* rig = _virtualCamera.Get();
    if (rig == nullptr) return;
    // A player appearing for the first time is cut to, not flown to from
    // wherever the template put the camera.
    const bool first = !rig->Follow().IsAlive() && target.IsAlive();
    // Comes after first is worked out, since it replaces the target that Follow is asked for
    // there.
    rig->SetTarget(target);
    if (first) rig->SnapToTargets();
}

void RegisterCameraView(Engine::ComponentRegistry& registry) {
    // Shared by both callbacks registered below: one builds the view from the result, the other
    // drops the result and so just puts the parameters through the same reading.
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        const CameraRevealSettings defaults;
        // Starting from the struct's defaults keeps them in one place; the reader works on floats,
        // so the seconds are narrowed here and widened again on return.
        auto glide = static_cast<float>(defaults.GlideSeconds);
        auto hold = static_cast<float>(defaults.HoldSeconds);
        auto back = static_cast<float>(defaults.ReturnSeconds);
        float zoom = defaults.Zoom;
        // Bounded so that no template keeps the camera off the player for long.
        reader.NumberIn("revealGlide", 0.0f, MaxRevealPartSeconds, glide);
        reader.NumberIn("revealHold", 0.0f, MaxRevealPartSeconds, hold);
        reader.NumberIn("revealReturn", 0.0f, MaxRevealPartSeconds, back);
        reader.NumberIn("revealZoom", 0.25f, 4.0f, zoom);
        // Follows the four reads, which name the parameters this view knows.
        reader.RefuseUnknown();
        return CameraRevealSettings{.GlideSeconds = glide, .HoldSeconds = hold, .ReturnSeconds = back, .Zoom = zoom};
    };
    registry.Register(
        "CameraView",
        [read](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<CameraView>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
}

}  // namespace Tidewren

/*
 * Searches for swamp targets on a scheduler interval and raises OnSwamperTargetDetected for those
 * in reach. SetCtx has to come first, since it stores the config and the event that the search
 * reads. The array of hits is reused by each search, so only its first `found` entries belong to
 * the current one.
 */
#include "level/player/PlayerSwamperView.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

void PlayerSwamperView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    if (Engine::SceneObject* zone = Object().FindChild("SwampZone")) zone->SetActive(false);
    // The callback holds `this`, so the timer must end with the object.
    Object().TieToLifetime(Object().GetScene().GetScheduler().Interval(
        _ctx.SwampSearchInterval, [this] { FindSwamperTargets(); }));
}

void PlayerSwamperView::FindSwamperTargets() {
    const PlayerConfigData& config = _ctx.PlayerConfigData;
    const glm::vec3 origin = Object().Position();
    const std::size_t found = _physics.OverlapSphere(origin, config.SwampRadius, _targetsColliders);
    if (found == 0) return;
    const glm::vec3 forward = Object().Forward();
    const float closeSquared = config.CloseInSwampRadius * config.CloseInSwampRadius;
    const float outerSquared = config.SwampRadius * config.SwampRadius;
    for (std::size_t i = 0; i < found; ++i) {
        Engine::Collider* collider = _targetsColliders[i];
        Engine::SceneObject& other = collider->Object();
        const glm::vec3 offset = other.Position() - origin;
        // Measured to the object's position, not to its collider's surface: a wide collider can
        // touch the sphere while its object lies beyond SwampRadius, which is why the cone test
        // checks the distance again.
        const float squared = glm::dot(offset, offset);
        auto* target = other.GetComponent<ISwampTarget>();
        if (target == nullptr) continue;
        if (squared < closeSquared) {
            _ctx.OnSwamperTargetDetected->Invoke(target);
            continue;
        }
        const float length = std::sqrt(squared);
        // An object exactly at the player's position has no direction, so it counts as straight
        // ahead instead of dividing by zero.
        const float cosine = length > 0.0f ? glm::dot(forward, offset / length) : 1.0f;
        // Rounding can push the cosine just past 1, where acos would give NaN.
        const float angle = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
        if (angle < config.SwampAngle * 0.5f && squared <= outerSquared) _ctx.OnSwamperTargetDetected->Invoke(target);
    }
}

void RegisterPlayerSwamperView(Engine::ComponentRegistry& registry, Engine::PhysicsWorld& physics) {
    registry.Register(
        "PlayerSwamperView",
        [&physics](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            Engine::RequireNoParameters(parameters);
            return object.AddComponent<PlayerSwamperView>(physics);
        },
        Engine::RequireNoParameters);
}

}  // namespace Tidewren

/*
 * Collects the scene's crowns once a player exists, then steps each crown's alpha every frame.
 * FindCanopies binds the crowns and keeps handles to them; Fade asks HidesPlayer for each one's
 * goal and moves it there by at most one step. Crowns added to the scene after the search are not
 * picked up.
 */
#include "level/canopy/CanopyFadePM.h"

#include <algorithm>

#include "engine/camera/SceneCamera.h"
#include "engine/loop/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

CanopyFadePM::CanopyFadePM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] { FindCanopies(); }));
}

void CanopyFadePM::FindCanopies() {
    if (_found) return;
    const Engine::SceneObject* player = _ctx.PlayerTransform->Value().Get();
    if (player == nullptr) return;  // nobody to keep in sight
    // Set only once a player is there, so a trigger that came too early leaves the search open for
    // the next one. After that it keeps the frame callback from being added twice.
    _found = true;
    const Engine::Scene& scene = player->GetScene();
    std::vector<CanopyView*> found;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i).GetComponentsInChildren(found, true);
    _canopies.reserve(found.size());
    for (CanopyView* canopy : found) {
        // Binding must come before the first Fade: an unbound crown has no part spheres and would
        // hide nothing.
        canopy->Bind();
        _canopies.push_back(canopy->Object().HandleOf(*canopy));
    }
    if (Engine::SceneObject* camera = Engine::FindSceneCamera(scene)) _camera = camera->Handle();
    if (!_canopies.empty()) AddForDisposal(_ctx.Services->Scheduler->EveryFrame([this] { Fade(); }));
}

// Before the player exists, or once it is gone, every crown comes back.
bool CanopyFadePM::HidesPlayer(const CanopyView& canopy, const glm::vec3& eye,
                               const Engine::SceneObject* player) const {
    if (player == nullptr) return false;
    for (const glm::vec3& sight : SightPoints) {
        if (canopy.Hides(eye, player->Position() + sight, SightMargin)) return true;
    }
    return false;
}

void CanopyFadePM::Fade() {
    const Engine::SceneObject* player = _ctx.PlayerTransform->Value().Get();
    const Engine::SceneObject* camera = _camera.Get();
    const glm::vec3 eye = camera != nullptr ? camera->Position() : Engine::DefaultCameraPosition;
    const float seconds = static_cast<float>(_ctx.Services->Scheduler->Time().DeltaSeconds());
    // Alpha covers 1 - 0.35 = 0.65 in 0.25 s, or 2.6 a second. At 0.1 s a frame a crown goes 1,
    // 0.74, 0.48, then stops at 0.35.
    const float step = seconds * (1.0f - FadedAlpha) / FadeSeconds;
    for (const auto& handle : _canopies) {
        CanopyView* canopy = handle.Get();
        if (canopy == nullptr) continue;
        const float goal = HidesPlayer(*canopy, eye, player) ? FadedAlpha : 1.0f;
        const float alpha = canopy->Alpha();
        // Exact comparison works because min and max below land on the goal itself, not just near
        // it.
        if (alpha == goal) continue;
        canopy->SetAlpha(alpha < goal ? std::min(alpha + step, goal) : std::max(alpha - step, goal));
    }
}

}  // namespace Tidewren

#include "ui/LevelHudEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> LevelHudEntity::InitializeAsync() {
    const std::string reference = _ctx.Content->LevelHudPrefabRef.Path;
    if (reference.empty() || _ctx.UiRoot == nullptr) co_return;
    std::shared_ptr<const Engine::ObjectTemplate> hud =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference);
    if (!hud) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*hud, &_ctx.UiRoot->Object());
    auto* view = object.GetComponent<LevelHudView>();
    if (view == nullptr) view = &object.AddComponent<LevelHudView>(LevelHudView::Settings{});
    _view = object.HandleOf(*view);
    view->SetCtx({_ctx.ResourceAmount, _ctx.OnLevelLoaded, _ctx.OnPlayerApproachedShip, _ctx.LevelIndex, _ctx.Tweens});
}

void LevelHudEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (LevelHudView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren

#include "ui/LoadingScreenEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> LoadingScreenEntity::InitializeAsync() { co_await CreateViewAsync(); }

Engine::Task<void> LoadingScreenEntity::CreateViewAsync() {
    const std::string reference = _ctx.Content->LoadingScreenPrefabRef.Path;
    if (reference.empty() || _ctx.UiRoot == nullptr) co_return;
    std::shared_ptr<const Engine::ObjectTemplate> screen =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference);
    if (!screen) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*screen, &_ctx.UiRoot->Object());
    auto* view = object.GetComponent<LoadingScreenView>();
    if (view == nullptr) view = &object.AddComponent<LoadingScreenView>(LoadingScreenView::Settings{});
    _view = object.HandleOf(*view);
    view->SetCtx({_ctx.OnLevelLoaded, _ctx.OnNextLevelButtonClicked, _ctx.GoOnWithNextLevel});
}

void LoadingScreenEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (LoadingScreenView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren

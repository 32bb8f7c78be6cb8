#include "ui/LevelCompleteScreenEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> LevelCompleteScreenEntity::InitializeAsync() {
    co_await CreateViewAsync();
    if (_view.Get() == nullptr && !IsDisposed()) GoOnWithoutScreen();
}

Engine::Task<void> LevelCompleteScreenEntity::CreateViewAsync() {
    const std::string reference = _ctx.Content->LevelCompleteScreenPrefabRef.Path;
    if (reference.empty() || _ctx.UiRoot == nullptr) co_return;
    std::shared_ptr<const Engine::ObjectTemplate> screen =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference);
    if (!screen) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*screen, &_ctx.UiRoot->Object());
    auto* view = object.GetComponent<LevelCompleteScreenView>();
    if (view == nullptr) view = &object.AddComponent<LevelCompleteScreenView>(LevelCompleteScreenView::Settings{});
    _view = object.HandleOf(*view);
    const std::string icon = _ctx.LevelConfigData != nullptr ? _ctx.LevelConfigData->NextLevelIcon.Path : "";
    view->SetCtx({_ctx.OnPlayerApproachedShip, _ctx.OnNextLevelButtonClicked, _ctx.LevelIndex, icon});
}

// Reaching the ship goes straight on to the next level, as the button would.
void LevelCompleteScreenEntity::GoOnWithoutScreen() {
    Tools::ReactiveTrigger* next = _ctx.OnNextLevelButtonClicked;
    AddForDisposal(_ctx.OnPlayerApproachedShip->Subscribe([next] { next->Invoke(); }));
}

void LevelCompleteScreenEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (LevelCompleteScreenView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren

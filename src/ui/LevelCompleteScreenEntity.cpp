/*
 * Creates the level-complete screen and passes it its context, or wires the ship straight to the
 * next level when CreateViewAsync ends without a view.
 */
#include "ui/LevelCompleteScreenEntity.h"

#include "content/ContentProvider.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> LevelCompleteScreenEntity::InitializeAsync() {
    co_await CreateViewAsync();
    // The entity may have been disposed while the view was loading; the view is then missing too,
    // but nothing may be subscribed any more.
    if (_view.Get() == nullptr && !IsDisposed()) GoOnWithoutScreen();
}

Engine::Task<void> LevelCompleteScreenEntity::CreateViewAsync() {
    if (_ctx.Services->UiRoot == nullptr) co_return;
    const Tools::Placement placement{.Template = _ctx.Content->LevelCompleteScreenPrefabRef.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object())};
    LevelCompleteScreenView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr) co_return;
    view->SetCtx({.OnPlayerApproachedShip = _ctx.OnPlayerApproachedShip,
                  .OnNextLevelButtonClicked = _ctx.OnNextLevelButtonClicked,
                  .LevelIndex = _ctx.LevelIndex,
                  .NextLevelIcon = _ctx.LevelConfigData != nullptr ? _ctx.LevelConfigData->NextLevelIcon.Path : ""});
}

// Reaching the ship goes straight on to the next level, as the button would.
void LevelCompleteScreenEntity::GoOnWithoutScreen() {
    // The handler holds the trigger itself, not the entity, so the trigger has to outlive the
    // subscription.
    Tools::ReactiveTrigger* next = _ctx.OnNextLevelButtonClicked;
    AddForDisposal(_ctx.OnPlayerApproachedShip->Subscribe([next] { next->Invoke(); }));
}

void LevelCompleteScreenEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

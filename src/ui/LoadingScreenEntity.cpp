/*
 * Builds the loading screen view under the UI root, hands it the triggers it listens to and
 * raises, and destroys it when the entity is disposed.
 */
#include "ui/LoadingScreenEntity.h"

#include "content/ContentProvider.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> LoadingScreenEntity::InitializeAsync() { co_await CreateViewAsync(); }

Engine::Task<void> LoadingScreenEntity::CreateViewAsync() {
    // With no UI root there is no parent to place the view under, so initialization ends quietly
    // without one.
    if (_ctx.Services->UiRoot == nullptr) co_return;
    const Tools::Placement placement{.Template = _ctx.Content->LoadingScreenPrefabRef.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object())};
    LoadingScreenView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr) co_return;
    view->SetCtx({.OnLevelLoaded = _ctx.OnLevelLoaded,
                  .OnNextLevelButtonClicked = _ctx.OnNextLevelButtonClicked,
                  .GoOnWithNextLevel = _ctx.GoOnWithNextLevel});
}

void LoadingScreenEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

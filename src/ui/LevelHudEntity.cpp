/*
 * Creates the HUD's view under the UI root and passes it the level's amounts, triggers and
 * services, or ends quietly when there is no root or no view.
 */
#include "ui/LevelHudEntity.h"

#include "content/ContentProvider.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> LevelHudEntity::InitializeAsync() {
    if (_ctx.Services->UiRoot == nullptr) co_return;
    const Tools::Placement placement{.Template = _ctx.Content->LevelHudPrefabRef.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object())};
    LevelHudView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    // Nothing needs to stand in for a missing HUD, unlike the level-complete screen.
    if (view == nullptr) co_return;
    view->SetCtx({.ResourceAmount = _ctx.ResourceAmount,
                  .OnLevelLoaded = _ctx.OnLevelLoaded,
                  .OnPlayerApproachedShip = _ctx.OnPlayerApproachedShip,
                  .LevelIndex = _ctx.LevelIndex,
                  .Services = _ctx.Services});
}

void LevelHudEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

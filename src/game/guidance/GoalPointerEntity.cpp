/*
 * Puts a level's guidance together from the step counter, the pointer's logic and a view that
 * arrives later. The constructor makes the two logic parts first and then starts CreateViewAsync,
 * which waits for the template and gives the new view its content and services. The pointer's
 * logic looks the view up through a handle, so it can run before there is one.
 */
#include "game/guidance/GoalPointerEntity.h"

#include "content/ContentProvider.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

GoalPointerEntity::GoalPointerEntity(Ctx ctx) : _ctx(ctx) {
    AddForDisposal<GuidanceStepsPM>(GuidanceStepsPM::Ctx{.ResourcesAmount = _ctx.ResourcesAmount,
                                                         .OnLevelLoaded = _ctx.OnLevelLoaded,
                                                         .OnZoneUnlocked = _ctx.OnZoneUnlocked,
                                                         .OnPlayerApproachedShip = _ctx.OnPlayerApproachedShip,
                                                         .LevelState = _ctx.LevelState,
                                                         .Settings = _ctx.Settings,
                                                         .Services = _ctx.Services});
    // The pointer gets the address of the handle, not a view, because no view exists yet. The
    // handle belongs to this entity, so a view placed later is found through the same address.
    _pointer = AddForDisposal<GoalPointerPM>(GoalPointerPM::Ctx{.Level = _ctx.Level,
                                                                .ResourcesAmount = _ctx.ResourcesAmount,
                                                                .Settings = _ctx.Settings,
                                                                .View = &_view.Handle(),
                                                                .Services = _ctx.Services});
    RunAsync(CreateViewAsync(), *_ctx.Services->Log);
}

Engine::Task<void> GoalPointerEntity::CreateViewAsync() {
    // This must come before the placement is built, which dereferences UiRoot and needs a template
    // path.
    if (_ctx.Services->UiRoot == nullptr || !_ctx.Content->GoalPointerPrefabRef.IsSet()) co_return;
    const Tools::Placement placement{.Template = _ctx.Content->GoalPointerPrefabRef.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object()),
                                     .LogAs = "the goal pointer",
                                     .Without = "the level plays on without it"};
    GoalPointerView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr) co_return;
    view->SetCtx({.Content = _ctx.Content, .Services = _ctx.Services});
}

// The view is not registered through AddForDisposal in the constructor as the two logic parts are,
// so it is taken down here.
void GoalPointerEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

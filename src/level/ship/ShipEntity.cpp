/*
 * Places the ship from the level's record and connects its view to the presenter that decides when
 * it comes. ShowShip belongs to the level and is only passed on, whereas _playArrival is the
 * entity's own link between the two halves.
 */
#include "level/ship/ShipEntity.h"

#include "content/ContentProvider.h"
#include "level/ship/ShipPM.h"

namespace Tidewren {

// The view subscribes before the presenter exists, so it misses nothing the presenter announces.
Engine::Task<void> ShipEntity::InitializeAsync() {
    co_await CreateViewAsync();
    CreatePM();
}

Engine::Task<void> ShipEntity::CreateViewAsync() {
    const Tools::Placement placement{.Template = _ctx.Content->ShipPrefabRef.Path,
                                     .LocalPosition = _ctx.ShipConfigData->Position,
                                     .LocalRotation = _ctx.ShipConfigData->Rotation};
    ShipView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    // Without a view the presenter is still made, so ShowShip is still invoked for the level's
    // other listeners.
    if (view == nullptr) co_return;
    view->SetCtx({.ShowShip = _ctx.ShowShip,
                  .PlayArrival = _playArrival,
                  .OnPlayerApproachedShip = _ctx.OnPlayerApproachedShip,
                  .Services = _ctx.Services});
}

void ShipEntity::CreatePM() {
    AddForDisposal<ShipPM>(ShipPM::Ctx{.OnZoneUnlocked = _ctx.OnZoneUnlocked,
                                       .OnLevelLoaded = _ctx.OnLevelLoaded,
                                       .ShowShip = _ctx.ShowShip,
                                       .PlayArrival = _playArrival,
                                       .Services = _ctx.Services});
}

void ShipEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

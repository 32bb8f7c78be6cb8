/*
 * Builds one trader by wiring a placed view to the trading logic through two events the entity
 * owns. The view raises _onPlayerTrigger and _receiveResource; TraderPM listens to both and pays
 * out through OnResourceTraded, while the hand-over spot, if the template has one, follows the
 * same two events.
 */
#include "level/trader/TraderEntity.h"

#include <string>

#include "content/ContentProvider.h"
#include "level/handover/HandOverSpotView.h"
#include "level/trader/TraderPM.h"

namespace Tidewren {

TraderEntity::TraderEntity(Ctx ctx)
    : _ctx(ctx),
      _onPlayerTrigger(AddForDisposal<Tools::ReactiveEvent<IPlayer*>>()),
      _receiveResource(AddForDisposal<Tools::ReactiveEvent<ReceivedResourcesInfo>>()) {}

// The view comes first because CreatePM takes its handle. The PM is made even when no view could
// be created; its handle is then empty and it requests nothing.
Engine::Task<void> TraderEntity::InitializeAsync() {
    co_await CreateViewAsync();
    CreatePM();
}

Engine::Task<void> TraderEntity::CreateViewAsync() {
    const TraderConfigData& config = *_ctx.TraderConfigData;
    const std::string id = std::to_string(config.InstanceID);
    const Tools::Placement placement{.Template = _ctx.Content->TraderPrefabRef.Path,
                                     .Parent = Tools::Under(_ctx.ParentTransform),
                                     .LocalPosition = config.LocalPosition,
                                     .LocalRotation = config.LocalRotation,
                                     .Name = "Trader_" + id,
                                     .LogAs = "trader " + id,
                                     .Without = "it will not trade"};
    TraderView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr) co_return;
    view->SetCtx({.OnPlayerTrigger = _onPlayerTrigger, .ReceiveResource = _receiveResource});
    BindHandOverSpot(*view);
}

// The mat's outline lights while the player stands in the trigger and fills
// while crystals are sold.
void TraderEntity::BindHandOverSpot(const TraderView& view) {
    // The spot is optional: a template without one still trades, only without the mat's feedback.
    HandOverSpotView* spot = FindHandOverSpot(view.Object());
    if (spot == nullptr) return;
    const HandOverSpotView::Ctx spotCtx{.OnPlayerOnSpot = _onPlayerTrigger,
                                        .OnHandOver = _receiveResource,
                                        .LeftToPay = nullptr,
                                        .Price = 0,
                                        .Services = _ctx.Services};
    spot->SetCtx(spotCtx);
}

void TraderEntity::CreatePM() {
    AddForDisposal<TraderPM>(TraderPM::Ctx{.OnPlayerTrigger = _onPlayerTrigger,
                                           .ReceiveResource = _receiveResource,
                                           .OnResourceTraded = _ctx.OnResourceTraded,
                                           .TraderSettings = _ctx.Content->Settings.TraderSettings,
                                           .View = _view.Handle()});
}

// The view is a plain member, not registered through AddForDisposal as the events and the PM are,
// so it is destroyed here.
void TraderEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

/*
 * Wires a chest's view to its RewardedItemPM through triggers and a visibility property that this
 * entity creates and both sides share. InitializeAsync awaits the view before it makes the PM, and
 * the PM is made even when no view came of it. Events from the level pass straight from the
 * context to the PM.
 */
#include "level/rewarded/ChestEntity.h"

#include "content/ContentProvider.h"

namespace Tidewren {

// The raw pointers do not own: what AddForDisposal creates is handed over for disposal with this
// entity, so nothing here deletes it.
ChestEntity::ChestEntity(Ctx ctx)
    : _ctx(ctx),
      _onPlayerTrigger(AddForDisposal<Tools::ReactiveTrigger>()),
      _visible(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _open(AddForDisposal<Tools::ReactiveTrigger>()),
      _onPlayerExitTrigger(AddForDisposal<Tools::ReactiveTrigger>()) {}

Engine::Task<void> ChestEntity::InitializeAsync() {
    co_await CreateViewAsync();
    CreatePM();
}

Engine::Task<void> ChestEntity::CreateViewAsync() {
    const Tools::Placement placement{.Template = _ctx.Content->RewardedItems.ChestPrefabRef.Path,
                                     .Parent = Tools::Under(_ctx.ParentTransform),
                                     .LocalPosition = _ctx.RewardedConfigData->LocalPosition,
                                     .Name = "Chest"};
    RewardedItemView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    // Returning here ends only the view's part; InitializeAsync still goes on to CreatePM.
    if (view == nullptr)
        co_return;
    view->SetCtx({.OnPlayerTrigger = _onPlayerTrigger,
                  .OnPlayerExitTrigger = _onPlayerExitTrigger,
                  .Visible = _visible,
                  .Open = _open});
}

void ChestEntity::CreatePM() {
    // The PM shares the enter trigger, Visible and Open with the view, but gets null for the exit
    // trigger and HidePopup, so the view's exit trigger is not passed on to it.
    _pm = AddForDisposal<RewardedItemPM>(RewardedItemPM::Ctx{.OnPlayerTrigger = _onPlayerTrigger,
                                                             .OnPlayerExitTrigger = nullptr,
                                                             .OnRewardedAdWatched = _ctx.OnRewardedAdWatched,
                                                             .OnResourceRewarded = _ctx.OnResourceRewarded,
                                                             .OnRewardRefused = _ctx.OnRewardRefused,
                                                             .CallRewardedPopup = _ctx.CallRewardedPopup,
                                                             .HidePopup = nullptr,
                                                             .Visible = _visible,
                                                             .Open = _open,
                                                             .RewardedConfigData = _ctx.RewardedConfigData,
                                                             .AdPlacement = "Coins",
                                                             .Services = _ctx.Services});
}

// The view is held by value and not registered through AddForDisposal, so it has to be destroyed
// explicitly here.
void ChestEntity::OnDispose() {
    _view.Destroy();
}

}  // namespace Tidewren

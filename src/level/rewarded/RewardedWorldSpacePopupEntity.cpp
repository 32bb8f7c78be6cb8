/*
 * Joins one offer popup's view to its presenter through three reactive objects that the entity
 * owns. An offer comes in on CallRewardedPopup, passes through the presenter to _showPopup and
 * reaches the view; a tap goes back by _showAdButtonClick and leaves as CallRewardedAd. HidePopup
 * goes straight to the view, past the presenter.
 */
#include "level/rewarded/RewardedWorldSpacePopupEntity.h"

#include "content/ContentProvider.h"
#include "engine/ui/UiRoot.h"
#include "level/rewarded/RewardedWorldSpacePopupPM.h"

namespace Tidewren {

// The three links exist from construction on, so that view and presenter can later be handed the
// same pointers.
RewardedWorldSpacePopupEntity::RewardedWorldSpacePopupEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _showPopup(AddForDisposal<Tools::ReactiveEvent<const RewardedItemConfigData*>>()),
      _showAdButtonClick(AddForDisposal<Tools::ReactiveTrigger>()),
      _loadingIconVisible(AddForDisposal<Engine::ReactiveProperty<bool>>(false)) {}

// The view comes first, so it is already listening when the presenter starts to forward offers.
Engine::Task<void> RewardedWorldSpacePopupEntity::InitializeAsync() {
    co_await CreateViewAsync();
    CreatePM();
}

Engine::Task<void> RewardedWorldSpacePopupEntity::CreateViewAsync() {
    // Ends only the view's creation: CreatePM still runs, with no view to hear it.
    if (_ctx.Services->UiRoot == nullptr)
        co_return;
    const Tools::Placement placement{.Template = _ctx.Content->UI.RewardedWorldSpacePopup.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object()),
                                     .LogAs = "offer popup",
                                     .Without = "carts and cages offer nothing"};
    RewardedWorldSpacePopupView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr)
        co_return;
    view->SetCtx({.ShowPopup = _showPopup,
                  .ShowAdButtonClick = _showAdButtonClick,
                  .HidePopup = _ctx.HidePopup,
                  .AnchorTransform = _ctx.AnchorTransform,
                  .LoadingIconVisible = _loadingIconVisible,
                  .Content = _ctx.Content});
}

void RewardedWorldSpacePopupEntity::CreatePM() {
    AddForDisposal<RewardedWorldSpacePopupPM>(
        RewardedWorldSpacePopupPM::Ctx{.CallRewardedAd = _ctx.CallRewardedAd,
                                       .CallRewardedPopup = _ctx.CallRewardedPopup,
                                       .ShowAdButtonClick = _showAdButtonClick,
                                       .ShowPopup = _showPopup,
                                       .LoadingIconVisible = _loadingIconVisible,
                                       .Services = _ctx.Services});
}

// The popup hangs under the UI root, not under its item, so it is removed here explicitly.
void RewardedWorldSpacePopupEntity::OnDispose() {
    _view.Destroy();
}

}  // namespace Tidewren

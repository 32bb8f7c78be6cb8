/*
 * Builds the level's chest popup in two steps, first the view on the UI root and then the
 * presenter that drives it. The two never call each other: they meet through the triggers, event
 * and property made in the constructor, button clicks going one way and show, hide and loading
 * state the other. The presenter also links these to the level's own events in Ctx. A failed first
 * step leaves the entity alive but without a presenter.
 */
#include "level/rewarded/ChestPopupEntity.h"

#include "content/ContentProvider.h"
#include "engine/core/ILog.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

ChestPopupEntity::ChestPopupEntity(Ctx ctx)
    : _ctx(ctx),
      _showAdButtonClick(AddForDisposal<Tools::ReactiveTrigger>()),
      _refuseRewardButtonClick(AddForDisposal<Tools::ReactiveTrigger>()),
      _loadingIconVisible(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _showPopup(AddForDisposal<Tools::ReactiveEvent<const RewardedItemConfigData*>>()),
      _hidePopup(AddForDisposal<Tools::ReactiveTrigger>()) {}

// The view must be bound before the presenter exists, because the presenter's constructor already
// sends a hide that the view has to receive.
Engine::Task<void> ChestPopupEntity::InitializeAsync() {
    co_await CreateViewAsync();
    if (_view.Get() != nullptr)
        CreatePM();
}

Engine::Task<void> ChestPopupEntity::CreateViewAsync() {
    // Leaves _view empty, which InitializeAsync reads as the sign to create no presenter.
    if (_ctx.Services->UiRoot == nullptr) {
        _ctx.Services->Log->Error("chest popup: there is no UI to show it on; chests will offer nothing");
        co_return;
    }
    const Tools::Placement placement{.Template = _ctx.Content->UI.ChestPopupPrefabRef.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object()),
                                     .LogAs = "chest popup",
                                     .Without = "chests will offer nothing"};
    ChestPopupView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr)
        co_return;
    view->SetCtx({.ShowAdButtonClick = _showAdButtonClick,
                  .RefuseRewardButtonClick = _refuseRewardButtonClick,
                  .LoadingIconVisible = _loadingIconVisible,
                  .ShowPopup = _showPopup,
                  .HidePopup = _hidePopup});
}

void ChestPopupEntity::CreatePM() {
    // This is reached only with a view in place, so an offer that pauses the level has a screen
    // with buttons to end it.
    _pm = AddForDisposal<ChestPopupPM>(ChestPopupPM::Ctx{.OnShowChestPopup = _ctx.OnShowChestPopup,
                                                         .OnHideChestPopup = _ctx.OnHideChestPopup,
                                                         .CallRewardedAd = _ctx.CallRewardedAd,
                                                         .OnRewardRefused = _ctx.OnRewardRefused,
                                                         .OnRewardedAdHidden = _ctx.OnRewardedAdHidden,
                                                         .CallRewardedPopup = _ctx.CallRewardedPopup,
                                                         .ShowAdButtonClick = _showAdButtonClick,
                                                         .RefuseRewardButtonClick = _refuseRewardButtonClick,
                                                         .ShowPopup = _showPopup,
                                                         .HidePopup = _hidePopup,
                                                         .LoadingIconVisible = _loadingIconVisible,
                                                         .Services = _ctx.Services});
}

// The view is held by _view rather than registered through AddForDisposal, so it needs its own
// teardown here.
void ChestPopupEntity::OnDispose() {
    _view.Destroy();
}

}  // namespace Tidewren

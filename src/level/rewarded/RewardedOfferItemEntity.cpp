/*
 * Assembles a rewarded item that has its own popup in the world: a view, the popup anchored to it
 * and the presenter. They share the triggers, event and property created in the constructor, so a
 * player's contact runs from view to presenter to popup, and a hide request from presenter to
 * popup. Initialisation must keep that order, and a missing view stops it before the other two are
 * made.
 */
#include "level/rewarded/RewardedOfferItemEntity.h"

#include "content/ContentProvider.h"
#include "content/ResourceTypeNames.h"

namespace Tidewren {

// _visible starts false, so the model stays hidden while the popup is still being prepared; the
// presenter's constructor sets it to true.
RewardedOfferItemEntity::RewardedOfferItemEntity(Ctx ctx, std::string adPlacement, std::string kind)
    : _ctx(ctx),
      _adPlacement(std::move(adPlacement)),
      _kind(std::move(kind)),
      _onPlayerTrigger(AddForDisposal<Tools::ReactiveTrigger>()),
      _onPlayerExitTrigger(AddForDisposal<Tools::ReactiveTrigger>()),
      _visible(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _hidePopup(AddForDisposal<Tools::ReactiveTrigger>()),
      _open(AddForDisposal<Tools::ReactiveTrigger>()),
      _callRewardedPopup(
          AddForDisposal<Tools::ReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>>()) {}

// The popup needs the view's object as its anchor, and the presenter comes last because it puts
// the item on offer as soon as it is built. By then the popup has finished initialising and can
// answer the first contact.
Engine::Task<void> RewardedOfferItemEntity::InitializeAsync() {
    co_await CreateViewAsync();
    if (_view.Get() == nullptr)
        co_return;
    _popup = CreateRewardedPopup();
    co_await _popup->InitializeAsync();
    CreatePM();
}

Engine::Task<void> RewardedOfferItemEntity::CreateViewAsync() {
    // A resource type without a prefab gives a null pointer here, which becomes an empty template
    // path rather than a dereference.
    const AssetRef* prefab =
        _ctx.Content->RewardedItems.GetPrefabRefByResourceType(_ctx.ConfigData->ResourceType);
    const Tools::Placement placement{
        .Template = prefab != nullptr ? prefab->Path : std::string(),
        .Parent = Tools::Under(_ctx.ParentTransform),
        .LocalPosition = _ctx.ConfigData->LocalPosition,
        .Name = _kind,
        .LogAs = _kind + " of " + std::string(ResourceTypeName(_ctx.ConfigData->ResourceType)),
        .Without = "it offers nothing"};
    RewardedItemView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr)
        co_return;
    // The view gets the same trigger objects that CreatePM later hands to the presenter; giving
    // either side others would cut the link silently.
    view->SetCtx({.OnPlayerTrigger = _onPlayerTrigger,
                  .OnPlayerExitTrigger = _onPlayerExitTrigger,
                  .Visible = _visible,
                  .Open = _open});
}

RewardedWorldSpacePopupEntity* RewardedOfferItemEntity::CreateRewardedPopup() {
    // Requires a live view, since _view.Get() is dereferenced without a check; InitializeAsync
    // returns early when there is none.
    return AddForDisposal<RewardedWorldSpacePopupEntity>(
        RewardedWorldSpacePopupEntity::Ctx{.CallRewardedPopup = _callRewardedPopup,
                                           .HidePopup = _hidePopup,
                                           .CallRewardedAd = _ctx.CallRewardedAd,
                                           .Content = _ctx.Content,
                                           .AnchorTransform = _view.Get()->Object().Handle(),
                                           .Services = _ctx.Services});
}

void RewardedOfferItemEntity::CreatePM() {
    // OnRewardRefused is null because this item has no refusal to listen for, and the presenter
    // skips that subscription. HidePopup is the trigger the popup was given, so leaving the volume
    // or finishing the video asks that popup to close.
    _pm = AddForDisposal<RewardedItemPM>(RewardedItemPM::Ctx{.OnPlayerTrigger = _onPlayerTrigger,
                                                             .OnPlayerExitTrigger = _onPlayerExitTrigger,
                                                             .OnRewardedAdWatched = _ctx.OnRewardedAdWatched,
                                                             .OnResourceRewarded = _ctx.OnResourceRewarded,
                                                             .OnRewardRefused = nullptr,
                                                             .CallRewardedPopup = _callRewardedPopup,
                                                             .HidePopup = _hidePopup,
                                                             .Visible = _visible,
                                                             .Open = _open,
                                                             .RewardedConfigData = _ctx.ConfigData,
                                                             .AdPlacement = _adPlacement,
                                                             .Services = _ctx.Services});
}

void RewardedOfferItemEntity::OnDispose() {
    _view.Destroy();
}

}  // namespace Tidewren

/*
 * Builds the settings panel out of a PM and a view that share the triggers and the button flag
 * made here. The view raises clicks on the triggers, the PM answers them by changing IsOpen, the
 * button flag or the settings store, and the view gets those same properties to show. The PM
 * exists from the constructor on, while the view comes from a coroutine that may end without one.
 */
#include "game/settings/SettingsPanelEntity.h"

#include "content/ContentProvider.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

// The triggers and the flag are made in the initializer list because the constructor's body
// already hands their pointers to the PM and starts the view's creation, which passes them on as
// well.
SettingsPanelEntity::SettingsPanelEntity(Ctx ctx)
    : _ctx(ctx),
      _onButtonClicked(AddForDisposal<Tools::ReactiveTrigger>()),
      _onCloseClicked(AddForDisposal<Tools::ReactiveTrigger>()),
      _onSoundClicked(AddForDisposal<Tools::ReactiveTrigger>()),
      _onHapticsClicked(AddForDisposal<Tools::ReactiveTrigger>()),
      _buttonShown(AddForDisposal<Engine::ReactiveProperty<bool>>(false)) {
    AddForDisposal<SettingsPanelPM>(SettingsPanelPM::Ctx{.OnLevelLoaded = _ctx.OnLevelLoaded,
                                                         .OnPlayerApproachedShip = _ctx.OnPlayerApproachedShip,
                                                         .OnButtonClicked = _onButtonClicked,
                                                         .OnCloseClicked = _onCloseClicked,
                                                         .OnSoundClicked = _onSoundClicked,
                                                         .OnHapticsClicked = _onHapticsClicked,
                                                         .ButtonShown = _buttonShown,
                                                         .IsOpen = _ctx.IsOpen,
                                                         .Settings = _ctx.Settings});
    // Started last, when the PM already listens to the triggers the view will raise.
    RunAsync(CreateViewAsync(), *_ctx.Services->Log);
}

Engine::Task<void> SettingsPanelEntity::CreateViewAsync() {
    // Both are checked before the placement is built, since it takes the root's object as parent
    // and the prefab's path as template.
    if (_ctx.Services->UiRoot == nullptr || !_ctx.Content->SettingsPanelPrefabRef.IsSet()) co_return;
    const Tools::Placement placement{.Template = _ctx.Content->SettingsPanelPrefabRef.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object()),
                                     .LogAs = "the settings panel",
                                     .Without = "the level plays on without it"};
    SettingsPanelView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    // Without a view there is nothing to bind; the PM stays and keeps its flags as before.
    if (view == nullptr) co_return;
    // SoundOn and HapticsOn point at the store's own properties, so a switch the PM turns over
    // reaches the view without passing through this class. The store therefore has to outlive the
    // view.
    view->SetCtx({.ButtonShown = _buttonShown,
                  .IsOpen = _ctx.IsOpen,
                  .SoundOn = &_ctx.Settings->SoundOn(),
                  .HapticsOn = &_ctx.Settings->HapticsOn(),
                  .OnButtonClicked = _onButtonClicked,
                  .OnCloseClicked = _onCloseClicked,
                  .OnSoundClicked = _onSoundClicked,
                  .OnHapticsClicked = _onHapticsClicked});
}

// The view is held in _view and not added for disposal, so it has to be destroyed here.
void SettingsPanelEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren

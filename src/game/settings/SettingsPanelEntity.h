#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "framework/ReactiveTrigger.h"
#include "game/settings/SettingsPanelPM.h"
#include "save/SettingsStore.h"
#include "ui/SettingsPanelView.h"

namespace Tidewren {

struct ContentProvider;

// The level's settings button and panel: the PM at once, the view once its
// template (SettingsPanelPrefabRef) has loaded on the side, so that the
// level's build does not wait for it. Without a UI root or the template the
// level plays on without a panel.
class SettingsPanelEntity final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        // The level's: the level pauses while it is true.
        Engine::ReactiveProperty<bool>* IsOpen;
        SettingsStore* Settings;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    explicit SettingsPanelEntity(Ctx ctx);

    // Null until the view exists (and when it never does).
    SettingsPanelView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();

    Ctx _ctx;
    Tools::ReactiveTrigger* _onButtonClicked;
    Tools::ReactiveTrigger* _onCloseClicked;
    Tools::ReactiveTrigger* _onSoundClicked;
    Tools::ReactiveTrigger* _onHapticsClicked;
    Engine::ReactiveProperty<bool>* _buttonShown;
    Tools::PlacedView<SettingsPanelView> _view;
};

}  // namespace Tidewren

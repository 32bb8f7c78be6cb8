/*
 * Maps the level's events and the panel's clicks onto two flags, ButtonShown and IsOpen, and onto
 * the settings' switches. The flags also serve as guards: a click on the button or a switch is
 * ignored unless its flag is up.
 */
#include "game/settings/SettingsPanelPM.h"

namespace Tidewren {

SettingsPanelPM::SettingsPanelPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] { _ctx.ButtonShown->SetValue(true); }));
    AddForDisposal(_ctx.OnPlayerApproachedShip->Subscribe([this] {
        // The button goes first, so that once the panel is closed a late click cannot open it
        // again.
        _ctx.ButtonShown->SetValue(false);
        _ctx.IsOpen->SetValue(false);
    }));
    AddForDisposal(_ctx.OnButtonClicked->Subscribe([this] {
        if (_ctx.ButtonShown->Value()) _ctx.IsOpen->SetValue(true);
    }));
    AddForDisposal(_ctx.OnCloseClicked->Subscribe([this] { _ctx.IsOpen->SetValue(false); }));
    AddForDisposal(_ctx.OnSoundClicked->Subscribe([this] {
        if (_ctx.IsOpen->Value()) _ctx.Settings->SetSoundOn(!_ctx.Settings->SoundOn().Value());
    }));
    AddForDisposal(_ctx.OnHapticsClicked->Subscribe([this] {
        if (_ctx.IsOpen->Value()) _ctx.Settings->SetHapticsOn(!_ctx.Settings->HapticsOn().Value());
    }));
}

}  // namespace Tidewren

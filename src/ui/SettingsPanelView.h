#pragma once

#include <string>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// The settings button in the HUD's corner and the panel it opens: a switch
// for the sound, one for the haptics, each showing its "On" or its "Off"
// part, and a close button. The panel covers the screen and takes every
// touch that begins on it, so nothing under it (the joystick) hears one.
// The view only shows and reports: what a click does is its owner's.
// The buttons' objects keep their names ("SettingsButton", "SoundSwitch",
// "HapticsSwitch", "SettingsCloseButton"): replays and tests press them by
// name.
class SettingsPanelView final : public Engine::Component {
public:
    struct Ctx {
        // Only listened to.
        Engine::IReadOnlyReactiveProperty<bool>* ButtonShown;
        Engine::IReadOnlyReactiveProperty<bool>* IsOpen;
        Engine::IReadOnlyReactiveProperty<bool>* SoundOn;
        Engine::IReadOnlyReactiveProperty<bool>* HapticsOn;
        // Raised by the buttons.
        Tools::ReactiveTrigger* OnButtonClicked;
        Tools::ReactiveTrigger* OnCloseClicked;
        Tools::ReactiveTrigger* OnSoundClicked;
        Tools::ReactiveTrigger* OnHapticsClicked;
    };

    // Child paths from the view's object. A switch's "On" and "Off" parts
    // are its children of those names.
    struct Settings {
        std::string Button = "SettingsButton";
        std::string Panel = "Panel";
        std::string SoundSwitch = "Panel/SoundSwitch";
        std::string HapticsSwitch = "Panel/HapticsSwitch";
        std::string CloseButton = "Panel/SettingsCloseButton";
    };

    explicit SettingsPanelView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);
    bool IsButtonShown() const;
    bool IsPanelShown() const;
    // Whether the switch shows its "On" part, open or not (false when it
    // has none).
    bool ShowsSoundOn() const;
    bool ShowsHapticsOn() const;

protected:
    void OnEnable() override;

private:
    void FindParts();
    void OnClick(const Engine::ObjectHandle& button, Tools::ReactiveTrigger* raised);
    static void ShowSwitch(const Engine::ObjectHandle& toggle, bool on);
    static bool ShowsOn(const Engine::ObjectHandle& toggle);

    Settings _settings;
    Ctx _ctx{};
    bool _found = false;
    Engine::ObjectHandle _button, _panel, _sound, _haptics, _close;
};

// "SettingsPanelView" with parameters button, panel, soundSwitch,
// hapticsSwitch, closeButton (child paths).
void RegisterSettingsPanelView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

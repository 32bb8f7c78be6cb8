/*
 * Connects the settings button, panel and switches to the properties and triggers of the context.
 * Clicks go out through triggers, and the display changes only when a property reports a value, so
 * a click by itself moves no switch. FindParts fills the handles that the other methods share, and
 * each method looks its handle up again when used, so a part that is missing or gone is skipped.
 */
#include "ui/SettingsPanelView.h"

#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/UiButton.h"
#include "ui/ChildPathParameters.h"

namespace Tidewren {
namespace {

constexpr std::string_view OnPart = "On";
constexpr std::string_view OffPart = "Off";

}  // namespace

// The first time the object is enabled its template's children all exist.
void SettingsPanelView::OnEnable() { FindParts(); }

void SettingsPanelView::FindParts() {
    // OnEnable and SetCtx both call this, and whichever comes first does the lookup. The flag is
    // set even when a path finds nothing, so a missing part is not searched for again.
    if (_found) return;
    _found = true;
    _button = Object().FindHandle(_settings.Button);
    _panel = Object().FindHandle(_settings.Panel);
    _sound = Object().FindHandle(_settings.SoundSwitch);
    _haptics = Object().FindHandle(_settings.HapticsSwitch);
    _close = Object().FindHandle(_settings.CloseButton);
}

void SettingsPanelView::SetCtx(const Ctx& ctx) {
    // The context may be set before the object is first enabled; without this call the handles
    // below would be empty and no click listener would be added.
    FindParts();
    _ctx = ctx;
    OnClick(_button, _ctx.OnButtonClicked);
    OnClick(_close, _ctx.OnCloseClicked);
    OnClick(_sound, _ctx.OnSoundClicked);
    OnClick(_haptics, _ctx.OnHapticsClicked);
    Object().TieToLifetime(_ctx.ButtonShown->Subscribe([this](bool shown) {
        if (Engine::SceneObject* button = _button.Get()) button->SetActive(shown);
    }));
    Object().TieToLifetime(_ctx.IsOpen->Subscribe([this](bool open) {
        if (Engine::SceneObject* panel = _panel.Get()) panel->SetActive(open);
    }));
    Object().TieToLifetime(_ctx.SoundOn->Subscribe([this](bool on) { ShowSwitch(_sound, on); }));
    Object().TieToLifetime(_ctx.HapticsOn->Subscribe([this](bool on) { ShowSwitch(_haptics, on); }));
}

void SettingsPanelView::OnClick(const Engine::ObjectHandle& button, Tools::ReactiveTrigger* raised) {
    Engine::SceneObject* object = button.Get();
    if (object == nullptr || raised == nullptr) return;
    if (auto* clickable = object->GetComponent<Engine::UiButton>()) {
        // The listener is tied to the button's own object, not the view's, and holds only the
        // trigger, which must live as long as the listener.
        object->TieToLifetime(clickable->AddClickListener([raised] { raised->Invoke(); }));
    }
}

// Keeps the two parts opposite: with on true, "On" is active and "Off" is not. Each part is looked
// up by itself, so a switch with only one of them still follows the value.
void SettingsPanelView::ShowSwitch(const Engine::ObjectHandle& toggle, bool on) {
    Engine::SceneObject* object = toggle.Get();
    if (object == nullptr) return;
    if (Engine::SceneObject* part = object->FindChild(OnPart)) part->SetActive(on);
    if (Engine::SceneObject* part = object->FindChild(OffPart)) part->SetActive(!on);
}

bool SettingsPanelView::ShowsOn(const Engine::ObjectHandle& toggle) {
    const Engine::SceneObject* object = toggle.Get();
    const Engine::SceneObject* part = object != nullptr ? object->FindChild(OnPart) : nullptr;
    // Asks for the part's own flag and not the hierarchy's, so the answer holds while the closed
    // panel makes everything under it inactive.
    return part != nullptr && part->IsActiveSelf();
}

bool SettingsPanelView::IsButtonShown() const {
    const Engine::SceneObject* button = _button.Get();
    return button != nullptr && button->IsActiveInHierarchy();
}

bool SettingsPanelView::IsPanelShown() const {
    const Engine::SceneObject* panel = _panel.Get();
    return panel != nullptr && panel->IsActiveInHierarchy();
}

bool SettingsPanelView::ShowsSoundOn() const { return ShowsOn(_sound); }
bool SettingsPanelView::ShowsHapticsOn() const { return ShowsOn(_haptics); }

namespace {

SettingsPanelView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters, NotAChildPath);
    SettingsPanelView::Settings settings;
    reader.String("button", settings.Button);
    reader.String("panel", settings.Panel);
    reader.String("soundSwitch", settings.SoundSwitch);
    reader.String("hapticsSwitch", settings.HapticsSwitch);
    reader.String("closeButton", settings.CloseButton);
    reader.RefuseUnknown("SettingsPanelView");
    return settings;
}

}  // namespace

void RegisterSettingsPanelView(Engine::ComponentRegistry& registry) {
    // The second callback parses the parameters only to check them, by the same ReadSettings that
    // the creating callback uses.
    registry.Register(
        "SettingsPanelView",
        [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<SettingsPanelView>(ReadSettings(parameters));
        },
        [](const nlohmann::ordered_json& parameters) { ReadSettings(parameters); });
}

}  // namespace Tidewren

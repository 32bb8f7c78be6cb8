/*
 * Finds the panel, its hint and its button by child path when the object is enabled, then switches
 * them as the level triggers fire. OnEnable has to run before SetCtx, because SetCtx shows the
 * panel at once through Show, which does nothing without a live screen. ShowFailure builds on Show
 * and adds the text and the button.
 */
#include "ui/LoadingScreenView.h"

#include "ui/ChildPathParameters.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"

namespace Tidewren {

// The first time the object is enabled its template's children all exist.
void LoadingScreenView::OnEnable() {
    // A later enable keeps the handles while the screen lives, so a "go on" button already shown
    // is not hidden again.
    if (_screen.IsAlive()) return;
    _screen = Object().FindHandle(_settings.Screen);
    _hint = Object().FindHandle(_settings.Hint);
    _goOn = Object().FindHandle(_settings.GoOn);
    if (Engine::SceneObject* goOn = _goOn.Get()) goOn->SetActive(false);
}

void LoadingScreenView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    // Both listened-to triggers must be non-null here; only GoOnWithNextLevel is tested before
    // use.
    _loaded = _ctx.OnLevelLoaded->Subscribe([this] { Show(false); });
    _next = _ctx.OnNextLevelButtonClicked->Subscribe([this] { Show(true); });
    Object().TieToLifetime(std::move(_loaded));
    Object().TieToLifetime(std::move(_next));
    Show(true);
}

void LoadingScreenView::Show(bool shown) {
    Engine::SceneObject* screen = _screen.Get();
    if (screen == nullptr) return;
    screen->SetActive(shown);
    if (auto* animator = screen->GetComponentInChildren<Engine::Animator>(true)) animator->SetBool(Play, shown);
}

void LoadingScreenView::ShowFailure() {
    Show(true);
    if (Engine::SceneObject* hint = _hint.Get()) {
        if (auto* label = hint->GetComponent<Engine::UiLabel>()) label->Text = FailureText;
    }
    if (Engine::SceneObject* goOn = _goOn.Get()) {
        goOn->SetActive(true);
        if (auto* button = goOn->GetComponent<Engine::UiButton>(); button && _ctx.GoOnWithNextLevel) {
            // The listener captures the trigger and not the view, so the trigger has to outlive
            // the button's listener.
            Tools::ReactiveTrigger* next = _ctx.GoOnWithNextLevel;
            goOn->TieToLifetime(button->AddClickListener([next] { next->Invoke(); }));
        }
    }
}

bool LoadingScreenView::IsShown() const {
    const Engine::SceneObject* screen = _screen.Get();
    return screen != nullptr && screen->IsActiveInHierarchy();
}

namespace {

LoadingScreenView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters, NotAChildPath);
    LoadingScreenView::Settings settings;
    reader.String("screen", settings.Screen);
    reader.String("hint", settings.Hint);
    reader.String("goOn", settings.GoOn);
    reader.RefuseUnknown("LoadingScreenView");
    return settings;
}

}  // namespace

void RegisterLoadingScreenView(Engine::ComponentRegistry& registry) {
    // The second callback runs ReadSettings for its checks alone and drops the result, so
    // parameters meet the same rules with or without an object.
    registry.Register(
        "LoadingScreenView",
        [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<LoadingScreenView>(ReadSettings(parameters));
        },
        [](const nlohmann::ordered_json& parameters) { ReadSettings(parameters); });
}

}  // namespace Tidewren

/*
 * Runs the card between two levels by switching one child object on and off. SetCtx finds the
 * parts, subscribes to the ship and the button, fills in the text and picture, and leaves the card
 * hidden. From then on the ship's trigger shows it, and a click hides it and raises the next-level
 * trigger.
 */
#include "ui/LevelCompleteScreenView.h"

#include "ui/ChildPathParameters.h"

#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/UiLabel.h"

namespace Tidewren {

// The first time the object is enabled its template's children all exist.
void LevelCompleteScreenView::OnEnable() { FindParts(); }

// Reached from both OnEnable and SetCtx, whichever comes first; the later call does nothing, even
// if a part was not found.
void LevelCompleteScreenView::FindParts() {
    if (_found) return;
    _found = true;
    _screen = Object().FindHandle(_settings.Screen);
    _icon = Object().FindHandle(_settings.NextLevelIcon);
    _text = Object().FindHandle(_settings.NextLevelText);
    _button = Object().FindHandle(_settings.NextLevelButton);
}

void LevelCompleteScreenView::SetCtx(const Ctx& ctx) {
    FindParts();
    _ctx = ctx;
    // The handler captures this view, so the subscription is tied to the object's lifetime; each
    // call of SetCtx adds another one.
    Object().TieToLifetime(_ctx.OnPlayerApproachedShip->Subscribe([this] { Show(true); }));
    if (Engine::SceneObject* button = _button.Get()) {
        if (auto* clickable = button->GetComponent<Engine::UiButton>()) {
            button->TieToLifetime(clickable->AddClickListener([this] {
                // Hidden first, so whatever the trigger sets off finds the card already gone, and
                // the view is not touched after it.
                Show(false);
                if (_ctx.OnNextLevelButtonClicked != nullptr) _ctx.OnNextLevelButtonClicked->Invoke();
            }));
        }
    }
    // The index counts from 0 and the text names the level after it: index 0 gives "level 2".
    if (Engine::SceneObject* text = _text.Get()) {
        if (auto* label = text->GetComponent<Engine::UiLabel>()) {
            // Counted in 64 bits: a save may hold LevelIndex 2147483647.
            label->Text = "level " + std::to_string(std::int64_t{_ctx.LevelIndex} + 2);
        }
    }
    ShowIcon(_ctx.NextLevelIcon);
    Show(false);
}

// The picture is looked up by its reference in the UI's sprite library; once
// it is there the icon takes the picture's own size (the template's size,
// the pictures' 128 units, stands in until then).
void LevelCompleteScreenView::ShowIcon(const std::string& sprite) {
    Engine::SceneObject* icon = _icon.Get();
    if (icon == nullptr) return;
    auto* image = icon->GetComponent<Engine::UiImage>();
    // Without a reference or an image the whole icon object is hidden, so the template's own
    // picture does not show.
    if (sprite.empty() || image == nullptr) {
        icon->SetActive(false);
        return;
    }
    image->SetSprite(sprite);
    // Has to follow SetSprite, as the size is taken from the picture just named.
    image->SetNativeSize();
    icon->SetActive(true);
}

void LevelCompleteScreenView::Show(bool shown) {
    if (Engine::SceneObject* screen = _screen.Get()) screen->SetActive(shown);
}

// Also false while a parent of the screen is inactive, even after Show(true).
bool LevelCompleteScreenView::IsShown() const {
    const Engine::SceneObject* screen = _screen.Get();
    return screen != nullptr && screen->IsActiveInHierarchy();
}

namespace {

LevelCompleteScreenView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters, NotAChildPath);
    LevelCompleteScreenView::Settings settings;
    reader.String("screen", settings.Screen);
    reader.String("nextLevelIcon", settings.NextLevelIcon);
    reader.String("nextLevelText", settings.NextLevelText);
    reader.String("nextLevelButton", settings.NextLevelButton);
    reader.RefuseUnknown("LevelCompleteScreenView");
    return settings;
}

}  // namespace

// The checking function runs the same ReadSettings as the creating one, so both accept the same
// parameters.
void RegisterLevelCompleteScreenView(Engine::ComponentRegistry& registry) {
    registry.Register(
        "LevelCompleteScreenView",
        [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<LevelCompleteScreenView>(ReadSettings(parameters));
        },
        [](const nlohmann::ordered_json& parameters) { ReadSettings(parameters); });
}

}  // namespace Tidewren

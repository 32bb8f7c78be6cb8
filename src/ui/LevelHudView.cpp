/*
 * Keeps the HUD's labels and panels in step with the amounts the player holds. SetCtx finds the
 * parts, writes the starting amounts and then listens, so that each added or replaced amount goes
 * through UpdateResourceValue, which sets the text, starts a pulse and switches the food's panel.
 * Two triggers show and hide the HUD as a whole. Which resources have a label or a panel, and
 * under which parameter names, comes from the ResourceKinds table.
 */
#include "ui/LevelHudView.h"

#include "ui/ChildPathParameters.h"

#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/UiLabel.h"
#include "content/ResourceKinds.h"
#include "content/ResourceTypeParser.h"

namespace Tidewren {

namespace {

// The member pointer picks which part of each table row to read, so labels and panels share one
// loop; kinds without that part get no entry.
LevelHudView::PartPaths DefaultPaths(HudPart ResourceKind::*part) {
    LevelHudView::PartPaths paths;
    for (const ResourceKind& kind : ResourceKinds) {
        if ((kind.*part).Exists()) paths.emplace(kind.Type, (kind.*part).DefaultPath);
    }
    return paths;
}

// Null both for a resource without such a part and for a part whose object is not there, so
// callers need a single check.
Engine::SceneObject* PartOf(const std::map<ResourceType, Engine::ObjectHandle>& parts, ResourceType type) {
    const auto it = parts.find(type);
    return it != parts.end() ? it->second.Get() : nullptr;
}

}  // namespace

LevelHudView::PartPaths LevelHudView::DefaultAmountLabels() { return DefaultPaths(&ResourceKind::HudAmount); }

LevelHudView::PartPaths LevelHudView::DefaultFoodPanels() { return DefaultPaths(&ResourceKind::HudPanel); }

// The first time the object is enabled its template's children all exist.
void LevelHudView::OnEnable() { FindParts(); }

void LevelHudView::FindParts() {
    if (_found) return;
    _found = true;
    _hud = Object().FindHandle(_settings.Hud);
    _levelText = Object().FindHandle(_settings.LevelText);
    for (const auto& [type, path] : _settings.AmountLabels) _amountLabels[type] = Object().FindHandle(path);
    for (const auto& [type, path] : _settings.FoodPanels) _foodPanels[type] = Object().FindHandle(path);
}

// The triggers and the amounts are used unchecked and must not be null.
void LevelHudView::SetCtx(const Ctx& ctx) {
    FindParts();
    _ctx = ctx;
    Object().TieToLifetime(_ctx.OnLevelLoaded->Subscribe([this] { Show(true); }));
    Object().TieToLifetime(_ctx.OnPlayerApproachedShip->Subscribe([this] { Show(false); }));

    const auto* amounts = _ctx.ResourceAmount;
    // The old value is given as 0, so a starting amount above 0 counts as a gain and asks for a
    // pulse.
    for (const auto& [type, amount] : amounts->Items()) UpdateResourceValue(type, 0, amount);
    Object().TieToLifetime(amounts->ObserveAdd(
        [this](const ResourceType& type, const std::int32_t& amount) { UpdateResourceValue(type, 0, amount); }));
    Object().TieToLifetime(amounts->ObserveReplace(
        [this](const auto& replacement) {
            UpdateResourceValue(replacement.Key, replacement.OldValue, replacement.NewValue);
        }));

    if (Engine::SceneObject* levelText = _levelText.Get()) {
        if (auto* label = levelText->GetComponent<Engine::UiLabel>()) {
            // Counted in 64 bits: a save may hold LevelIndex 2147483647.
            label->Text = "level " + std::to_string(std::int64_t{_ctx.LevelIndex} + 1);
        }
    }
    Show(false);
    // A food missing from the dictionary never reached UpdateResourceValue above, so its panel is
    // hidden here.
    for (const auto& [food, handle] : _foodPanels) {
        if (Engine::SceneObject* panel = handle.Get()) {
            const std::int32_t* amount = _ctx.ResourceAmount->TryGet(food);
            panel->SetActive(amount != nullptr && *amount > 0);
        }
    }
}

// Going from 3 to 5 sets the text and pulses, 5 to 3 only sets the text, and 1 to 0 also hides a
// food's panel. Animals are turned away before any lookup, so a label set up for one would stay as
// it is.
void LevelHudView::UpdateResourceValue(ResourceType type, std::int32_t oldValue, std::int32_t newValue) {
    if (ResourceTypeParser::IsAnimalResource(type)) return;
    if (Engine::SceneObject* labelObject = AmountLabel(type)) {
        if (auto* label = labelObject->GetComponent<Engine::UiLabel>()) label->Text = std::to_string(newValue);
        if (newValue > oldValue) Pulse(*labelObject);
    }
    if (Engine::SceneObject* panel = FoodPanel(type)) panel->SetActive(newValue > 0);
}

// A pulse already under way plays to its end rather than starting over, so
// a stream of small gains does not keep the label blown up.
void LevelHudView::Pulse(Engine::SceneObject& label) {
    Engine::TweenRunner* tweens = _ctx.Services->Tweens;
    if (tweens == nullptr || tweens->IsTweening(label)) return;
    // The second step ends at exactly 1, so the label is back at normal size after 0.1 + 0.1 = 0.2
    // seconds.
    tweens->Sequence()
        .Append(tweens->Scale(label, {PulseScale, PulseScale, 1.0f}, PulseHalfSeconds))
        .Append(tweens->Scale(label, {1.0f, 1.0f, 1.0f}, PulseHalfSeconds));
}

// Switches the child named by the settings, not the view's own object.
void LevelHudView::Show(bool shown) {
    if (Engine::SceneObject* hud = _hud.Get()) hud->SetActive(shown);
}

bool LevelHudView::IsShown() const {
    const Engine::SceneObject* hud = _hud.Get();
    return hud != nullptr && hud->IsActiveInHierarchy();
}

Engine::SceneObject* LevelHudView::AmountLabel(ResourceType type) const { return PartOf(_amountLabels, type); }

Engine::SceneObject* LevelHudView::FoodPanel(ResourceType type) const { return PartOf(_foodPanels, type); }

namespace {

LevelHudView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters, NotAChildPath);
    LevelHudView::Settings settings;
    reader.String("hud", settings.Hud);
    reader.String("levelText", settings.LevelText);
    for (const ResourceKind& kind : ResourceKinds) {
        // The map already holds the default path for this kind, and the reader is handed that
        // entry to fill. A kind added to the table gets its parameter here with no other change.
        if (kind.HudAmount.Exists()) reader.String(kind.HudAmount.Parameter, settings.AmountLabels[kind.Type]);
    }
    for (const ResourceKind& kind : ResourceKinds) {
        if (kind.HudPanel.Exists()) reader.String(kind.HudPanel.Parameter, settings.FoodPanels[kind.Type]);
    }
    // Has to come after both loops, or the table's own parameter names would count as unknown.
    reader.RefuseUnknown("LevelHudView");
    return settings;
}

}  // namespace

// Parameters can be checked through the second function, which builds the settings and adds no
// component.
void RegisterLevelHudView(Engine::ComponentRegistry& registry) {
    registry.Register(
        "LevelHudView",
        [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<LevelHudView>(ReadSettings(parameters));
        },
        [](const nlohmann::ordered_json& parameters) { ReadSettings(parameters); });
}

}  // namespace Tidewren

#include "ui/LevelHudView.h"

#include "ui/ChildPathParameters.h"

#include <array>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/UiLabel.h"
#include "content/ResourceTypeParser.h"

namespace Tidewren {

namespace {

constexpr std::array<ResourceType, 4> Foods{ResourceType::Apple, ResourceType::Orange, ResourceType::Berry,
                                            ResourceType::Pumpkin};

}  // namespace

// The first time the object is enabled its template's children all exist.
void LevelHudView::OnEnable() { FindParts(); }

void LevelHudView::FindParts() {
    if (_found) return;
    _found = true;
    _hud = Object().FindHandle(_settings.Hud);
    _levelText = Object().FindHandle(_settings.LevelText);
    _blockAmount = Object().FindHandle(_settings.BlockAmount);
    _coinAmount = Object().FindHandle(_settings.CoinAmount);
    _crystalAmount = Object().FindHandle(_settings.CrystalAmount);
    _appleAmount = Object().FindHandle(_settings.AppleAmount);
    _orangeAmount = Object().FindHandle(_settings.OrangeAmount);
    _berryAmount = Object().FindHandle(_settings.BerryAmount);
    _pumpkinAmount = Object().FindHandle(_settings.PumpkinAmount);
    _applePanel = Object().FindHandle(_settings.ApplePanel);
    _orangePanel = Object().FindHandle(_settings.OrangePanel);
    _berryPanel = Object().FindHandle(_settings.BerryPanel);
    _pumpkinPanel = Object().FindHandle(_settings.PumpkinPanel);
}

void LevelHudView::SetCtx(const Ctx& ctx) {
    FindParts();
    _ctx = ctx;
    Object().TieToLifetime(_ctx.OnLevelLoaded->Subscribe([this] { Show(true); }));
    Object().TieToLifetime(_ctx.OnPlayerApproachedShip->Subscribe([this] { Show(false); }));

    const auto* amounts = _ctx.ResourceAmount;
    for (const auto& [type, amount] : amounts->Items()) UpdateResourceValue(type, 0, amount);
    Object().TieToLifetime(amounts->ObserveAdd(
        [this](const ResourceType& type, const std::int32_t& amount) { UpdateResourceValue(type, 0, amount); }));
    Object().TieToLifetime(amounts->ObserveReplace(
        [this](const auto& replacement) {
            UpdateResourceValue(replacement.Key, replacement.OldValue, replacement.NewValue);
        }));

    if (Engine::SceneObject* levelText = _levelText.Get()) {
        if (auto* label = levelText->GetComponent<Engine::UiLabel>()) {
            label->Text = "level " + std::to_string(_ctx.LevelIndex + 1);
        }
    }
    Show(false);
    for (ResourceType food : Foods) {
        if (Engine::SceneObject* panel = FoodPanel(food)) {
            const std::int32_t* amount = _ctx.ResourceAmount->TryGet(food);
            panel->SetActive(amount != nullptr && *amount > 0);
        }
    }
}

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
    Engine::TweenRunner* tweens = _ctx.Tweens;
    if (tweens == nullptr || tweens->IsTweening(label)) return;
    tweens->Sequence()
        .Append(tweens->Scale(label, {PulseScale, PulseScale, 1.0f}, PulseHalfSeconds))
        .Append(tweens->Scale(label, {1.0f, 1.0f, 1.0f}, PulseHalfSeconds));
}

void LevelHudView::Show(bool shown) {
    if (Engine::SceneObject* hud = _hud.Get()) hud->SetActive(shown);
}

bool LevelHudView::IsShown() const {
    const Engine::SceneObject* hud = _hud.Get();
    return hud != nullptr && hud->IsActiveInHierarchy();
}

Engine::SceneObject* LevelHudView::AmountLabel(ResourceType type) const {
    switch (type) {
        case ResourceType::Block: return _blockAmount.Get();
        case ResourceType::Coin: return _coinAmount.Get();
        case ResourceType::Crystal: return _crystalAmount.Get();
        case ResourceType::Apple: return _appleAmount.Get();
        case ResourceType::Orange: return _orangeAmount.Get();
        case ResourceType::Berry: return _berryAmount.Get();
        case ResourceType::Pumpkin: return _pumpkinAmount.Get();
        default: return nullptr;
    }
}

Engine::SceneObject* LevelHudView::FoodPanel(ResourceType type) const {
    switch (type) {
        case ResourceType::Apple: return _applePanel.Get();
        case ResourceType::Orange: return _orangePanel.Get();
        case ResourceType::Berry: return _berryPanel.Get();
        case ResourceType::Pumpkin: return _pumpkinPanel.Get();
        default: return nullptr;
    }
}

namespace {

LevelHudView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters, NotAChildPath);
    LevelHudView::Settings settings;
    reader.String("hud", settings.Hud);
    reader.String("levelText", settings.LevelText);
    reader.String("blockAmount", settings.BlockAmount);
    reader.String("coinAmount", settings.CoinAmount);
    reader.String("crystalAmount", settings.CrystalAmount);
    reader.String("appleAmount", settings.AppleAmount);
    reader.String("orangeAmount", settings.OrangeAmount);
    reader.String("berryAmount", settings.BerryAmount);
    reader.String("pumpkinAmount", settings.PumpkinAmount);
    reader.String("applePanel", settings.ApplePanel);
    reader.String("orangePanel", settings.OrangePanel);
    reader.String("berryPanel", settings.BerryPanel);
    reader.String("pumpkinPanel", settings.PumpkinPanel);
    reader.RefuseUnknown("LevelHudView");
    return settings;
}

}  // namespace

void RegisterLevelHudView(Engine::ComponentRegistry& registry) {
    registry.Register(
        "LevelHudView",
        [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<LevelHudView>(ReadSettings(parameters));
        },
        [](const nlohmann::ordered_json& parameters) { ReadSettings(parameters); });
}

}  // namespace Tidewren

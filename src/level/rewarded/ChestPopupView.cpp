/*
 * Turns the presenter's show, hide and loading signals into changes on the popup's scene objects,
 * and button clicks into triggers. SetCtx finds the parts by their configured paths and
 * subscribes; after that the view only reacts and holds no state of its own about the offer. Parts
 * are kept as handles and checked at each use, so a missing label or icon costs only what it would
 * have shown.
 */
#include "level/rewarded/ChestPopupView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "level/rewarded/PopupParts.h"

namespace Tidewren {
// Parts are looked up before the subscriptions are made, since the callbacks work through these
// handles and a property can report its current value on subscribing.
void ChestPopupView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _popupView = Object().FindHandle(_settings.PopupView);
    _loadingIcon = Object().FindHandle(_settings.LoadingIcon);
    _coinIcon = Object().FindHandle(_settings.CoinIcon);
    _rewardedValueText = ComponentAt<Engine::UiLabel>(Object(), _settings.RewardedValueText);
    _baseValueText = ComponentAt<Engine::UiLabel>(Object(), _settings.BaseValueText);
    Object().TieToLifetime(
        _ctx.LoadingIconVisible->Subscribe([this](const bool& on) { ShowLoadingIcon(on); }));
    Object().TieToLifetime(
        _ctx.ShowPopup->SubscribeWithSkip([this](const RewardedItemConfigData* const& record) {
            if (record != nullptr)
                ShowPopup(*record);
        }));
    Object().TieToLifetime(_ctx.HidePopup->Subscribe([this] { HidePopup(); }));
    if (auto button = ComponentAt<Engine::UiButton>(Object(), _settings.ShowAdButton);
        button.Get() != nullptr) {
        // The listener captures the trigger itself and not this view, so the trigger has to live
        // as long as the button can be clicked.
        Tools::ReactiveTrigger* click = _ctx.ShowAdButtonClick;
        Object().TieToLifetime(button->AddClickListener([click] { click->Invoke(); }));
    }
    if (auto button = ComponentAt<Engine::UiButton>(Object(), _settings.RefuseButton);
        button.Get() != nullptr) {
        Tools::ReactiveTrigger* click = _ctx.RefuseRewardButtonClick;
        Object().TieToLifetime(button->AddClickListener([click] { click->Invoke(); }));
    }
}

void ChestPopupView::ShowPopup(const RewardedItemConfigData& rewardedConfigData) {
    SetPartActive(_popupView, true);
    SetPartActive(_coinIcon, true);
    if (Engine::UiLabel* text = _rewardedValueText.Get()) {
        // With RewardedAmount 50 and BaseAmount 10 the labels read "+50 free" and "Get 10 coins".
        text->Text = "+" + std::to_string(rewardedConfigData.RewardedAmount) + " free";
    }
    if (Engine::UiLabel* text = _baseValueText.Get()) {
        text->Text = "Get " + std::to_string(rewardedConfigData.BaseAmount) + " coins";
    }
}

void ChestPopupView::HidePopup() {
    // Only the panel is switched off; the subscriptions hang on the view's own object and stay
    // ready for the next offer.
    SetPartActive(_popupView, false);
}

// The coin shows again only with the next offer.
void ChestPopupView::ShowLoadingIcon(bool visible) {
    SetPartActive(_loadingIcon, visible);
    SetPartActive(_coinIcon, false);
}

bool ChestPopupView::IsShown() const {
    const Engine::SceneObject* popup = _popupView.Get();
    // An inactive parent counts as not shown too, and so does a panel that is gone.
    return popup != nullptr && popup->IsActiveInHierarchy();
}

void RegisterChestPopupView(Engine::ComponentRegistry& registry) {
    const auto read = [](const nlohmann::ordered_json& parameters) {
        // Settings start from the default paths in the header. A part added later needs its own
        // read here, above RefuseUnknown.
        Engine::ParameterReader reader(parameters);
        ChestPopupView::Settings settings;
        reader.String("popupView", settings.PopupView);
        reader.String("loadingIcon", settings.LoadingIcon);
        reader.String("coinIcon", settings.CoinIcon);
        reader.String("showAdButton", settings.ShowAdButton);
        reader.String("refuseButton", settings.RefuseButton);
        reader.String("rewardedValueText", settings.RewardedValueText);
        reader.String("baseValueText", settings.BaseValueText);
        reader.RefuseUnknown("ChestPopupView");
        return settings;
    };
    Engine::RegisterWithSettings<ChestPopupView>(registry, "ChestPopupView", read);
}

}  // namespace Tidewren

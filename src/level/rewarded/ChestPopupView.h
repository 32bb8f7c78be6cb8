#pragma once

#include <string>

#include "content/RewardedItemConfigData.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// The chest popup's screen: the panel with the chest's two offers, "+N free"
// on the show-ad button and "Get N coins" on the refusal, and a loading icon
// that stands in for the coin while a video is asked for.
class ChestPopupView final : public Engine::Component {
public:
    struct Settings {
        std::string PopupView = "Popup";
        std::string LoadingIcon = "Popup/Window/LoadingIcon";
        std::string CoinIcon = "Popup/Window/CoinIcon";
        std::string ShowAdButton = "Popup/Window/ShowAdButton";
        std::string RefuseButton = "Popup/Window/RefuseButton";
        std::string RewardedValueText = "Popup/Window/ShowAdButton/RewardedValueText";
        std::string BaseValueText = "Popup/Window/RefuseButton/BaseValueText";
    };
    struct Ctx {
        Tools::ReactiveTrigger* ShowAdButtonClick;
        Tools::ReactiveTrigger* RefuseRewardButtonClick;
        Engine::IReadOnlyReactiveProperty<bool>* LoadingIconVisible;
        Tools::IReadOnlyReactiveEvent<const RewardedItemConfigData*>* ShowPopup;
        Tools::IReadOnlyReactiveTrigger* HidePopup;
    };

    explicit ChestPopupView(Settings settings) : _settings(std::move(settings)) {}

    // Every subscription and click listener ends with the popup's object.
    void SetCtx(const Ctx& ctx);
    void ShowPopup(const RewardedItemConfigData& rewardedConfigData);
    void HidePopup();
    void ShowLoadingIcon(bool visible);
    bool IsShown() const;

private:
    Settings _settings;
    Ctx _ctx{};
    Engine::ObjectHandle _popupView;
    Engine::ObjectHandle _loadingIcon;
    Engine::ObjectHandle _coinIcon;
    Engine::ComponentHandle<Engine::UiLabel> _rewardedValueText;
    Engine::ComponentHandle<Engine::UiLabel> _baseValueText;
};

// "ChestPopupView" (parameters: the child paths of its parts).
void RegisterChestPopupView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

#pragma once

#include <string>

#include "content/RewardedItemConfigData.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/ui/UiFollowWorld.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

struct ContentProvider;

// A cart's or cage's offer on the UI root: "+N free" with the resource's
// icon, pinned on screen to its item by the root's follower (placed anew in
// every layout while shown; hidden while the item is behind the camera), and
// one button that asks for the video. While the loading icon shows, taps are
// ignored and the resource icon is put away until the next offer.
class RewardedWorldSpacePopupView final : public Engine::Component {
public:
    struct Settings {
        std::string View = "Body";
        std::string Button = "Body/Button";
        std::string Text = "Body/Text";
        std::string ResourceImage = "Body/ResourceIcon";
        std::string LoadingIcon = "Body/LoadingIcon";
        std::string ResourceIcon = "Body/ResourceIcon";
    };
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<const RewardedItemConfigData*>* ShowPopup;
        Tools::ReactiveTrigger* ShowAdButtonClick;
        Tools::IReadOnlyReactiveTrigger* HidePopup;
        Engine::ObjectHandle AnchorTransform;
        Engine::IReadOnlyReactiveProperty<bool>* LoadingIconVisible;
        const ContentProvider* Content;
    };

    explicit RewardedWorldSpacePopupView(Settings settings) : _settings(std::move(settings)) {}

    // Starts hidden; every subscription and click listener ends with the
    // popup's object.
    void SetCtx(const Ctx& ctx);
    void Show(const RewardedItemConfigData& rewardedItemConfigData);
    void Hide();
    void ShowLoadingIcon(bool visible);
    void OnButtonClick();
    bool IsShown() const;

private:
    void SetPosition();

    Settings _settings;
    Ctx _ctx{};
    Engine::ObjectHandle _view;
    Engine::ObjectHandle _loadingIcon;
    Engine::ObjectHandle _resourceIcon;
    Engine::ComponentHandle<Engine::UiLabel> _text;
    Engine::ComponentHandle<Engine::UiImage> _resourceImage;
    Engine::ComponentHandle<Engine::UiFollowWorld> _follow;
};

// "RewardedWorldSpacePopupView" (parameters: the child paths of its parts).
void RegisterRewardedWorldSpacePopupView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

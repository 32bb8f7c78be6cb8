/*
 * Shows an offer on the UI root and reports taps on it. SetCtx looks the parts up by path,
 * subscribes to the links it is given and hides the body; after that Show and Hide switch the
 * body, while the loading state arrives separately through LoadingIconVisible. Parts are kept as
 * handles and tested at each use, so an absent part is skipped and the rest still works.
 */
#include "level/rewarded/RewardedWorldSpacePopupView.h"

#include "content/ContentProvider.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/UiButton.h"
#include "level/rewarded/PopupParts.h"

namespace Tidewren {
namespace {

// Reads the object's own flag, not its parents', so hiding the body does not change the answer. An
// absent object counts as inactive: a popup without a loading icon never blocks taps.
bool IsActive(const Engine::ObjectHandle& handle) {
    const Engine::SceneObject* object = handle.Get();
    return object != nullptr && object->IsActiveSelf();
}

}  // namespace

// Meant to run once per popup: a second call would add a second set of listeners, and one tap
// would then be reported twice.
void RewardedWorldSpacePopupView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _view = Object().FindHandle(_settings.View);
    _loadingIcon = Object().FindHandle(_settings.LoadingIcon);
    _resourceIcon = Object().FindHandle(_settings.ResourceIcon);
    _text = ComponentAt<Engine::UiLabel>(Object(), _settings.Text);
    _resourceImage = ComponentAt<Engine::UiImage>(Object(), _settings.ResourceImage);
    if (auto* follow = Object().GetComponent<Engine::UiFollowWorld>())
        _follow = Object().HandleOf(*follow);
    if (auto button = ComponentAt<Engine::UiButton>(Object(), _settings.Button); button.Get() != nullptr) {
        Object().TieToLifetime(button->AddClickListener([this] { OnButtonClick(); }));
    }
    Object().TieToLifetime(
        _ctx.ShowPopup->SubscribeWithSkip([this](const RewardedItemConfigData* const& record) {
            if (record != nullptr)
                Show(*record);
        }));
    Object().TieToLifetime(_ctx.HidePopup->Subscribe([this] { Hide(); }));
    Object().TieToLifetime(
        _ctx.LoadingIconVisible->Subscribe([this](const bool& on) { ShowLoadingIcon(on); }));
    SetPosition();
    Hide();
}

// The follower places the popup in every layout of the UI while it is shown;
// an inactive popup is not laid out, so a hidden one costs nothing, and
// showing it twice never follows twice.
void RewardedWorldSpacePopupView::SetPosition() {
    if (Engine::UiFollowWorld* follow = _follow.Get())
        follow->SetTarget(_ctx.AnchorTransform);
}

void RewardedWorldSpacePopupView::Show(const RewardedItemConfigData& rewardedItemConfigData) {
    SetPosition();
    // An amount of 25 reads "+25 free".
    if (Engine::UiLabel* text = _text.Get())
        text->Text = "+" + std::to_string(rewardedItemConfigData.RewardedAmount) + " free";
    SetPartActive(_resourceIcon, true);
    if (Engine::UiImage* image = _resourceImage.Get()) {
        const SpriteRef* icon = _ctx.Content->UI.GetResourceIconSprite(rewardedItemConfigData.ResourceType);
        // A resource without an icon clears the path, so the previous offer's sprite is not kept
        // for the wrong resource.
        image->SetSprite(icon != nullptr ? icon->Path : std::string());
    }
    SetPartActive(_view, true);
}

// Leaves the loading state alone: if the player walks away while it shows, it goes on until the
// presenter's timer or the next offer ends it.
void RewardedWorldSpacePopupView::Hide() {
    SetPartActive(_view, false);
}

void RewardedWorldSpacePopupView::ShowLoadingIcon(bool visible) {
    SetPartActive(_loadingIcon, visible);
    SetPartActive(_resourceIcon, false);
}

// The loading icon is the lock on taps, so there is no separate flag to keep in step with it.
void RewardedWorldSpacePopupView::OnButtonClick() {
    if (!IsActive(_loadingIcon))
        _ctx.ShowAdButtonClick->Invoke();
}

// Asks for the whole hierarchy, unlike IsActive: a body switched on under an inactive parent is
// not shown.
bool RewardedWorldSpacePopupView::IsShown() const {
    const Engine::SceneObject* view = _view.Get();
    return view != nullptr && view->IsActiveInHierarchy();
}

void RegisterRewardedWorldSpacePopupView(Engine::ComponentRegistry& registry) {
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        RewardedWorldSpacePopupView::Settings settings;
        reader.String("view", settings.View);
        reader.String("button", settings.Button);
        reader.String("text", settings.Text);
        reader.String("resourceImage", settings.ResourceImage);
        reader.String("loadingIcon", settings.LoadingIcon);
        reader.String("resourceIcon", settings.ResourceIcon);
        // Comes after the reads; a new parameter needs its own read above this line or it is
        // refused as unknown.
        reader.RefuseUnknown("RewardedWorldSpacePopupView");
        return settings;
    };
    Engine::RegisterWithSettings<RewardedWorldSpacePopupView>(registry, "RewardedWorldSpacePopupView", read);
}

}  // namespace Tidewren

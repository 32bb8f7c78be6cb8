/*
 * Connects an item's scene object to its presenter. Player contact with the trigger volume goes
 * out as enter and exit triggers; visibility and opening come in and change the model, the
 * animator and the optional opened part. It reports every player contact once bound and leaves it
 * to the presenter to ignore those that come while the item is not on offer.
 */
#include "level/rewarded/RewardedItemView.h"

#include "content/IPlayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Tidewren {

void RewardedItemView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _bound = true;
    _model = Object().FindHandle(_settings.Model);
    // With no part named, _opened stays an empty handle and the later checks skip it.
    if (!_settings.Opened.empty())
        _opened = Object().FindHandle(_settings.Opened);
    if (auto* animator = Object().GetComponentInChildren<Engine::Animator>(true))
        _animator = Object().HandleOf(*animator);
    // Subscribing applies the current visibility at once, so the model, opened part and animator
    // must be resolved by now.
    Object().TieToLifetime(_ctx.Visible->Subscribe([this](const bool& visible) { SetVisibility(visible); }));
    Object().TieToLifetime(_ctx.Open->Subscribe([this] { PlayOpen(); }));
}

void RewardedItemView::SetVisibility(bool visible) {
    // Resetting comes before the model is switched on, so a returning item appears closed. Hiding
    // resets nothing, and the opened state lasts until the next show.
    if (visible)
        ResetAnimator();
    if (Engine::SceneObject* model = _model.Get())
        model->SetActive(visible);
}

void RewardedItemView::PlayOpen() {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(OpenTrigger);
    if (Engine::SceneObject* opened = _opened.Get())
        opened->SetActive(true);
}

// Back to the closed item: the animator at rest, the opened part put away.
void RewardedItemView::ResetAnimator() {
    if (Engine::Animator* animator = _animator.Get())
        animator->Rebind();
    if (Engine::SceneObject* opened = _opened.Get())
        opened->SetActive(false);
}

bool RewardedItemView::IsModelShown() const {
    const Engine::SceneObject* model = _model.Get();
    return model != nullptr && model->IsActiveInHierarchy();
}

void RewardedItemView::OnTriggerEnter(Engine::SceneObject& other) {
    // Before SetCtx the trigger pointers in _ctx are null, and _bound keeps an early contact from
    // using them.
    if (!_bound || other.GetComponent<IPlayer>() == nullptr)
        return;
    _ctx.OnPlayerTrigger->Invoke();
}

// A player destroyed inside the volume leaves nothing to tell.
void RewardedItemView::OnTriggerExit(const Engine::ObjectHandle& other) {
    const Engine::SceneObject* left = other.Get();
    if (!_bound || left == nullptr || left->GetComponent<IPlayer>() == nullptr)
        return;
    _ctx.OnPlayerExitTrigger->Invoke();
}

void RegisterRewardedItemView(Engine::ComponentRegistry& registry) {
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        RewardedItemView::Settings settings;
        reader.String("model", settings.Model);
        reader.String("opened", settings.Opened);
        reader.RefuseUnknown("RewardedItemView");
        return settings;
    };
    Engine::RegisterWithSettings<RewardedItemView>(registry, "RewardedItemView", read);
}

}  // namespace Tidewren

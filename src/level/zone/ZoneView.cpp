/*
 * Shows a zone as locked or unlocked by following the reactive values given to it in SetCtx.
 * Binding turns the child paths of the settings into handles; after that each change runs from its
 * subscription to a private method that switches or relabels those children. Coins and player
 * contact travel the other way, out through events of the context, and are dropped until SetCtx
 * has run. A child that the template lacks is skipped wherever it would be used.
 */
#include "level/zone/ZoneView.h"

#include "engine/render/WorldLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Tidewren {

// Bound once the template's children exist; each subscription shows the
// current value at once and ends with the zone's object.
void ZoneView::SetCtx(const Ctx& ctx) {
    // The copy holds raw pointers that are used without a null check, so each must be set and
    // outlive this view's use of it.
    _ctx = ctx;
    _bound = true;
    // The handles come before the subscriptions, whose first callbacks already need them.
    _unlockedView = Object().FindHandle(_settings.UnlockedView);
    _lockedView = Object().FindHandle(_settings.LockedView);
    _coinsReceiverView = Object().FindHandle(_settings.CoinsReceiver);
    _coinsToUnlockText = Object().FindHandle(_settings.CoinsToUnlockText);
    if (Engine::SceneObject* lock = Object().FindHandle(_settings.LockingCollider).Get()) {
        if (auto* collider = lock->GetComponent<Engine::Collider>()) _lockingCollider = lock->HandleOf(*collider);
    }
    Engine::SceneObject& object = Object();
    object.TieToLifetime(_ctx.Locked->Subscribe([this](const bool& state) { Lock(state); }));
    object.TieToLifetime(
        _ctx.CoinsToUnlock->Subscribe([this](const std::int32_t& amount) { UpdateCoinsToUnlockText(amount); }));
    // Lock switches the receiver too, so while binding this later subscription decides: with
    // Locked true and visibility false, Lock shows the receiver and this hides it.
    object.TieToLifetime(
        _ctx.CoinsReceiverVisibility->Subscribe([this](const bool& state) { SetCoinsReceiverVisibility(state); }));
    object.TieToLifetime(_ctx.PlayStartAnim->Subscribe([this] { PlayStartAnim(); }));
    SetCoinsReceiverPosition();
}

// On the fallback, content stays out of Lock's reach, which switches only the unlocked view.
Engine::SceneObject& ZoneView::UnlockedViewTransform() const {
    Engine::SceneObject* unlocked = _unlockedView.Get();
    return unlocked ? *unlocked : Object();
}

glm::vec3 ZoneView::GetReceiverPosition() const {
    const Engine::SceneObject* receiver = _coinsReceiverView.Get();
    return receiver ? receiver->Position() : Object().Position();
}

void ZoneView::ReceiveResource(ResourceType resourceType, int amount) {
    if (_bound) _ctx.ReceiveResource->Invoke({resourceType, amount});
}

// The constructor already asks for these calls, so one may come before SetCtx, while the event
// pointer is still null.
void ZoneView::OnTriggerStay(Engine::SceneObject& other) {
    if (!_bound) return;
    if (auto* player = other.GetComponent<IPlayer>()) _ctx.OnPlayerTrigger->Invoke(player);
}

// True shows the locked view, the collider and the receiver and hides the unlocked view; false
// does the reverse.
void ZoneView::Lock(bool state) {
    if (Engine::SceneObject* unlocked = _unlockedView.Get()) unlocked->SetActive(!state);
    if (Engine::SceneObject* locked = _lockedView.Get()) locked->SetActive(state);
    if (Engine::Collider* collider = _lockingCollider.Get()) collider->SetEnabled(state);
    if (Engine::SceneObject* receiver = _coinsReceiverView.Get()) receiver->SetActive(state);
}

void ZoneView::SetCoinsReceiverPosition() {
    if (Engine::SceneObject* receiver = _coinsReceiverView.Get()) {
        receiver->SetLocalPosition(_ctx.ZoneConfigData->CoinReceiverLocalPosition);
    }
}

void ZoneView::SetCoinsReceiverVisibility(bool state) {
    if (Engine::SceneObject* receiver = _coinsReceiverView.Get()) receiver->SetActive(state);
}

// Without the text object or its label the amount is not shown.
void ZoneView::UpdateCoinsToUnlockText(std::int32_t newAmount) {
    Engine::SceneObject* text = _coinsToUnlockText.Get();
    if (auto* label = text ? text->GetComponent<Engine::WorldLabel>() : nullptr) label->Text = std::to_string(newAmount);
}

void ZoneView::PlayStartAnim() { Object().SetActive(true); }

void RegisterZoneView(Engine::ComponentRegistry& registry) {
    // Shared by both callbacks below: one builds a component from the result, the other drops it
    // and so only checks the parameters.
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        ZoneView::Settings settings;
        reader.String("unlockedView", settings.UnlockedView);
        reader.String("lockedView", settings.LockedView);
        reader.String("lockingCollider", settings.LockingCollider);
        reader.String("coinsReceiver", settings.CoinsReceiver);
        reader.String("coinsText", settings.CoinsToUnlockText);
        reader.RefuseUnknown();
        return settings;
    };
    registry.Register(
        "ZoneView",
        [read](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<ZoneView>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
}

}  // namespace Tidewren

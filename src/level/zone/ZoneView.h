#pragma once

#include <cstdint>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/IPlayer.h"
#include "content/IResourceReceiver.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/ZoneConfigData.h"

namespace Tidewren {

// The root of a zone's template: the ground and fences of a closed zone, the
// content of an open one (every content object is placed under the unlocked
// view), a solid collider that bars the way while the zone is closed, and
// the coin receiver with its price. Its own trigger reports the player on
// every physics step the player stands in it. Coins handed to it arrive as
// ReceiveResource.
class ZoneView final : public Engine::Component, public IResourceReceiver {
public:
    struct Settings {
        std::string UnlockedView = "Unlocked";
        std::string LockedView = "Locked";
        std::string LockingCollider = "Lock";
        std::string CoinsReceiver = "CoinReceiver";
        std::string CoinsToUnlockText = "CoinReceiver/Price";
    };
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<bool>* Locked;
        Engine::IReadOnlyReactiveProperty<std::int32_t>* CoinsToUnlock;
        Engine::IReadOnlyReactiveProperty<bool>* CoinsReceiverVisibility;
        Tools::IReadOnlyReactiveTrigger* PlayStartAnim;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
        Tools::ReactiveEvent<IPlayer*>* OnPlayerTrigger;
        const Tidewren::ZoneConfigData* ZoneConfigData;
    };

    explicit ZoneView(Settings settings) : _settings(std::move(settings)) { ListenForTriggerStay(); }

    void SetCtx(const Ctx& ctx);

    // Where content goes: the unlocked view (the zone itself without one).
    Engine::SceneObject& UnlockedViewTransform() const;
    glm::vec3 GetReceiverPosition() const override;
    void ReceiveResource(ResourceType resourceType, int amount) override;
    // The coin receiver (the pad with its price), or null.
    Engine::SceneObject* CoinsReceiver() const { return _coinsReceiverView.Get(); }
    // The child paths the template names its parts by.
    const Settings& GetSettings() const { return _settings; }

protected:
    void OnTriggerStay(Engine::SceneObject& other) override;

private:
    void Lock(bool state);
    void SetCoinsReceiverPosition();
    void SetCoinsReceiverVisibility(bool state);
    void UpdateCoinsToUnlockText(std::int32_t newAmount);
    void PlayStartAnim();

    Settings _settings;
    Ctx _ctx{};
    bool _bound = false;
    Engine::ObjectHandle _unlockedView, _lockedView, _coinsReceiverView, _coinsToUnlockText;
    Engine::ComponentHandle<Engine::Collider> _lockingCollider;
};

// "ZoneView" with parameters unlockedView, lockedView, lockingCollider,
// coinsReceiver, coinsText (child paths; defaults in ZoneView::Settings).
void RegisterZoneView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren

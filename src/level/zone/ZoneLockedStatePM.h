#pragma once

#include <cstdint>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/ZoneConfigData.h"

namespace Tidewren {

class ZoneView;

// A closed zone: hidden content, and a coin receiver that appears once an
// open zone that lists this one has announced itself (the latest earlier
// announcement included). While the receiver shows and the player stands in
// the zone it asks the player for the coins still missing; each coin
// receipt counts down, and the receipt that brings the count to 0 or below
// opens the zone. Other resources are ignored. Coins paid are not saved.
class ZoneLockedStatePM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::ReactiveProperty<bool>* Locked;
        Engine::ReactiveProperty<std::int32_t>* CoinsToUnlock;
        Tools::ReactiveTrigger* OnThisZoneUnlocked;
        Engine::ReactiveProperty<bool>* CoinsReceiverVisibility;
        Tools::IReadOnlyReactiveEvent<const Tidewren::ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveEvent<IPlayer*>* OnPlayerTrigger;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
        const Tidewren::ZoneConfigData* ZoneConfigData;
    };

    explicit ZoneLockedStatePM(Ctx ctx);

    void Init() { _ctx.Locked->SetValue(true); }
    // The view the coins fly to; without one the zone asks for nothing.
    void BindView(ZoneView* view) { _view = view; }
    bool IsNeighborZone(const Tidewren::ZoneConfigData* zoneConfigData) const;

private:
    void OnResourceReceived(const ReceivedResourcesInfo& resourcesInfo);
    void OnZoneUnlocked(const Tidewren::ZoneConfigData* zoneConfigData);
    void OnPlayerTrigger(IPlayer* player);
    void RequestCoins(IPlayer& player);

    Ctx _ctx;
    ZoneView* _view = nullptr;
};

}  // namespace Tidewren

/*
 * Turns zone announcements, player contact and coin receipts into the unlocking of one closed
 * zone. An announcement can show the receiver, contact then requests the missing coins, and
 * receipts lower the shared count until the unlock trigger fires.
 */
#include "level/zone/ZoneLockedStatePM.h"

#include <algorithm>

#include "level/zone/ZoneView.h"

namespace Tidewren {

ZoneLockedStatePM::ZoneLockedStatePM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnZoneUnlocked->Subscribe(
        [this](const Tidewren::ZoneConfigData* const& zone) { OnZoneUnlocked(zone); }));
    AddForDisposal(_ctx.ReceiveResource->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo& info) { OnResourceReceived(info); }));
    AddForDisposal(_ctx.OnPlayerTrigger->SubscribeWithSkip([this](IPlayer* const& player) { OnPlayerTrigger(player); }));
}

bool ZoneLockedStatePM::IsNeighborZone(const Tidewren::ZoneConfigData* zone) const {
    if (zone == nullptr || zone->InstanceID == _ctx.ZoneConfigData->InstanceID) return false;
    const auto& opens = zone->OpeningZonesIds;
    // The link is read from the announcing zone's side: if zone 3 lists 4 and 5, its announcement
    // reaches those two, while an announcement by 4 means nothing to 3 unless 4 lists it.
    return std::find(opens.begin(), opens.end(), _ctx.ZoneConfigData->InstanceID) != opens.end();
}

void ZoneLockedStatePM::OnZoneUnlocked(const Tidewren::ZoneConfigData* zone) {
    if (IsNeighborZone(zone) && !_ctx.CoinsReceiverVisibility->Value()) _ctx.CoinsReceiverVisibility->SetValue(true);
}

void ZoneLockedStatePM::OnPlayerTrigger(IPlayer* player) {
    if (player != nullptr && _ctx.CoinsReceiverVisibility->Value()) RequestCoins(*player);
}

void ZoneLockedStatePM::RequestCoins(IPlayer& player) {
    if (_view == nullptr) return;
    player.RequestResource({_view, ResourceType::Coin, _ctx.CoinsToUnlock->Value(), _view->GetReceiverPosition()});
}

void ZoneLockedStatePM::OnResourceReceived(const ReceivedResourcesInfo& info) {
    if (info.ResourceType != ResourceType::Coin) return;
    // With 50 missing, receipts of 30 and 20 leave 20 and then 0, so the second fires the trigger;
    // 25 instead of 20 would leave -5 and fire it too.
    _ctx.CoinsToUnlock->SetValue(_ctx.CoinsToUnlock->Value() - info.Amount);
    if (_ctx.CoinsToUnlock->Value() <= 0) _ctx.OnThisZoneUnlocked->Invoke();
}

}  // namespace Tidewren

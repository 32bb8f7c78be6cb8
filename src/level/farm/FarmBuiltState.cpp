/*
 * Sets the farm's shared values to built and empty, then turns a player's presence into a request
 * for animals and a matching delivery into the switch to the stocked state. Asking and receiving
 * are separate paths: RequestAnimal only names the view as receiver, and what is handed over comes
 * back through the ReceiveResource event.
 */
#include "level/farm/FarmBuiltState.h"

#include "content/ResourceRequestInfo.h"

namespace Tidewren {

FarmBuiltState::FarmBuiltState(Ctx ctx) : _ctx(std::move(ctx)) {
    _ctx.AnimalsAmount->SetValue(0);
    _ctx.Built->SetValue(true);
    PlayBuiltFarmVibration();
    AddForDisposal(_ctx.ReceiveResource->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo& info) { ReceiveResource(info); }));
    SubscribeOnPlayerTriggerAfterDelay(ReceivingDelay);
}

void FarmBuiltState::SubscribeOnPlayerTriggerAfterDelay(double delay) {
    _receivingDelay = _ctx.Services->Scheduler->After(delay, [this] {
        if (IsDisposed())
            return;
        AddForDisposal(_ctx.OnPlayerTriggerInResourceReceivingZone->SubscribeWithSkip(
            [this](IPlayer* const& player) { OnPlayerTriggerInResourceReceivingZone(player); }));
    });
}

void FarmBuiltState::OnPlayerTriggerInResourceReceivingZone(IPlayer* player) {
    if (player != nullptr)
        RequestAnimal(*player);
}

void FarmBuiltState::RequestAnimal(IPlayer& player) {
    FarmView* view = _ctx.Receiver.Get();
    if (view == nullptr)
        return;
    player.RequestResource({view, _ctx.FarmConfigData->AnimalType, ResourceRequestInfo::UnlimitedAmount,
                            view->GetReceiverPosition()});
}

void FarmBuiltState::ReceiveResource(const ReceivedResourcesInfo& info) {
    // Only the type is compared; the amount is left for the stocked state to count.
    if (info.ResourceType == _ctx.FarmConfigData->AnimalType)
        ReceiveAnimal();
}

void FarmBuiltState::ReceiveAnimal() {
    // FarmEntity answers by putting another state in place, so nothing here runs after the call.
    _ctx.SetBuiltWithAnimalsState->Invoke();
}

void FarmBuiltState::PlayBuiltFarmVibration() {
    if (_ctx.Services->Haptics != nullptr)
        _ctx.Services->Haptics->HeavyImpact();
}

}  // namespace Tidewren

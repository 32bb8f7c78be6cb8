/*
 * Turns the player's presence into block requests and the delivered blocks into a countdown. The
 * two paths meet only in BlockToBuildLeft: a request reads it as the amount to ask for, a delivery
 * lowers it.
 */
#include "level/farm/FarmFoundationState.h"

namespace Tidewren {

FarmFoundationState::FarmFoundationState(Ctx ctx) : _ctx(std::move(ctx)) {
    AddForDisposal(
        _ctx.OnPlayerTrigger->SubscribeWithSkip([this](IPlayer* const& player) { OnPlayerTrigger(player); }));
    AddForDisposal(_ctx.ReceiveResource->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo& info) { ReceiveResource(info); }));
}

void FarmFoundationState::OnPlayerTrigger(IPlayer* player) {
    if (player != nullptr)
        RequestBlocks(*player);
}

void FarmFoundationState::RequestBlocks(IPlayer& player) {
    FarmView* view = _ctx.Receiver.Get();
    if (view == nullptr)
        return;
    player.RequestResource(
        {view, ResourceType::Block, _ctx.BlockToBuildLeft->Value(), view->GetReceiverPosition()});
}

void FarmFoundationState::ReceiveResource(const ReceivedResourcesInfo& info) {
    if (info.ResourceType != ResourceType::Block)
        return;
    // With 5 blocks left, a delivery of 3 leaves 2, and one of 2 after that leaves 0, which fires
    // the trigger.
    _ctx.BlockToBuildLeft->SetValue(_ctx.BlockToBuildLeft->Value() - info.Amount);
    if (_ctx.BlockToBuildLeft->Value() <= 0)
        _ctx.SetBuiltState->Invoke();
}

}  // namespace Tidewren

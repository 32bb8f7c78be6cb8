/*
 * Turns a player's presence into a request for crystals, and each crystal hand-over into one coin
 * payment. The two halves meet only through the view, which is named as receiver in the request.
 */
#include "level/trader/TraderPM.h"

#include <limits>

#include "engine/scene/SceneObject.h"
#include "content/ResourceRequestInfo.h"

namespace Tidewren {

// 2^31 is the first float past the 32-bit range (the largest amount itself
// rounds up to it), so anything from there on saturates.
std::int32_t TraderPM::CoinsFor(float tradeCoef, std::int32_t crystals) {
    const float coins = tradeCoef * static_cast<float>(crystals);
    // Written as a negation so that NaN also gives 0.
    if (!(coins > 0.0f)) return 0;
    if (coins >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    // Both range checks must come first, as converting an out-of-range float is undefined. For
    // example, 3 crystals at 0.5 make 1.5 and pay 1 coin.
    return static_cast<std::int32_t>(coins);
}

TraderPM::TraderPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnPlayerTrigger->SubscribeWithSkip([this](IPlayer* const& player) { OnPlayerTrigger(player); }));
    AddForDisposal(_ctx.ReceiveResource->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo& info) { ReceiveResource(info); }));
}

void TraderPM::OnPlayerTrigger(IPlayer* player) {
    if (player != nullptr) RequestCrystals(*player);
}

void TraderPM::RequestCrystals(IPlayer& player) {
    // Looked up on every request, since the view can be gone while the PM lives.
    TraderView* view = _ctx.View.Get();
    if (view == nullptr) return;
    player.RequestResource({view, ResourceType::Crystal, ResourceRequestInfo::UnlimitedAmount,
                            view->GetReceiverPosition()});
}

void TraderPM::ReceiveResource(const ReceivedResourcesInfo& info) {
    if (info.ResourceType != ResourceType::Crystal) return;
    _ctx.OnResourceTraded->Invoke({ResourceType::Coin, CoinsFor(_ctx.TraderSettings.TradeCoef, info.Amount)});
}

}  // namespace Tidewren

#pragma once

#include <cstdint>

#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/TraderSettings.h"
#include "level/trader/TraderView.h"

namespace Tidewren {

// A trader's trade: asks the player standing at it for every crystal it
// holds, and pays each hand-over on its own at TradeCoef coins a crystal,
// the fraction of a coin dropped (so a hand-over of 1 crystal at 0.5 pays
// nothing, and says so with a payment of 0). Other resources are ignored.
class TraderPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<IPlayer*>* OnPlayerTrigger;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourceTraded;
        Tidewren::TraderSettings TraderSettings;
        // Empty: the trader asks for nothing.
        Engine::ComponentHandle<TraderView> View;
    };

    // The coins for `crystals` at `tradeCoef`: the single-precision product
    // truncated, never below 0 and at most the largest 32-bit amount.
    static std::int32_t CoinsFor(float tradeCoef, std::int32_t crystals);

    explicit TraderPM(Ctx ctx);

private:
    void OnPlayerTrigger(IPlayer* player);
    void RequestCrystals(IPlayer& player);
    void ReceiveResource(const ReceivedResourcesInfo& info);

    Ctx _ctx;
};

}  // namespace Tidewren

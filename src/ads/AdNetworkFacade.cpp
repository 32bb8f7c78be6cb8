/*
 * Relays an ad network's events through a second set of events owned by the facade. Both
 * constructors take the same path: create the facade's events, take over the network, attach one
 * forwarding handler per event, then call Init. Everything made on the way is registered with
 * AddForDisposal, so the raw pointers in the members own nothing.
 */
#include "ads/AdNetworkFacade.h"

#include <stdexcept>
#include <utility>

#include "ads/ApplovinAdController.h"

namespace Tidewren_Ads {
namespace {

// A handler on the network's event that raises the facade's of that name.
template <class... Args>
Engine::Subscription Forward(IAdEvent<Args...>& from, AdEvent<Args...>& to) {
    // Captures the target event by reference, so that event has to exist for as long as this
    // subscription can fire; here both are registered with the same facade.
    return from.Add([&to](const Args&... args) { to.Raise(args...); });
}

}  // namespace

AdNetworkFacade::AdNetworkFacade(Ctx ctx) {
    CreateEvents();
    Start(std::make_unique<ApplovinAdController>(
        ApplovinAdController::Ctx{.AdNetworkSettings = std::move(ctx.AdNetworkSettings),
                                  .AdSdk = ctx.AdSdk,
                                  .Services = ctx.Services}));
}

AdNetworkFacade::AdNetworkFacade(std::unique_ptr<IAdNetwork> network) {
    // Checked before anything is created, because Start dereferences the network without a test of
    // its own.
    if (!network)
        throw std::invalid_argument("AdNetworkFacade needs a network");
    CreateEvents();
    Start(std::move(network));
}

// Has to run before Start, which dereferences these pointers to build the forwarders; until then
// they are null.
void AdNetworkFacade::CreateEvents() {
    _onBannerStart = AddForDisposal<AdEvent<bool>>();
    _onInterstitialHidden = AddForDisposal<AdEvent<>>();
    _onInterstitialDisplay = AddForDisposal<AdEvent<>>();
    _onInterstitialFailedToDisplay = AddForDisposal<AdEvent<>>();
    _onInterstitialAvailableCheck = AddForDisposal<AdEvent<bool>>();
    _onRewardedWatched = AddForDisposal<AdEvent<>>();
    _onRewardedHidden = AddForDisposal<AdEvent<>>();
    _onRewardedOpen = AddForDisposal<AdEvent<>>();
    _onRewardedAvailableCheck = AddForDisposal<AdEvent<bool>>();
    _onRewardedDisplay = AddForDisposal<AdEvent<bool>>();
}

void AdNetworkFacade::Start(std::unique_ptr<IAdNetwork> network) {
    _adNetwork = AddForDisposal(std::move(network));
    IAdNetwork& net = *_adNetwork;
    AddForDisposal(Forward(net.OnBannerStart(), *_onBannerStart));
    AddForDisposal(Forward(net.OnInterstitialHidden(), *_onInterstitialHidden));
    AddForDisposal(Forward(net.OnInterstitialFailedToDisplay(), *_onInterstitialFailedToDisplay));
    AddForDisposal(Forward(net.OnInterstitialAvailableCheck(), *_onInterstitialAvailableCheck));
    AddForDisposal(Forward(net.OnInterstitialDisplay(), *_onInterstitialDisplay));
    AddForDisposal(Forward(net.OnRewardedWatched(), *_onRewardedWatched));
    AddForDisposal(Forward(net.OnRewardedOpen(), *_onRewardedOpen));
    AddForDisposal(Forward(net.OnRewardedHidden(), *_onRewardedHidden));
    AddForDisposal(Forward(net.OnRewardedAvailableCheck(), *_onRewardedAvailableCheck));
    AddForDisposal(Forward(net.OnRewardedDisplay(), *_onRewardedDisplay));
    // Comes last: an event raised from inside Init already finds its forwarder attached.
    net.Init();
}

}  // namespace Tidewren_Ads

#pragma once

#include <memory>

#include "ads/AdEvent.h"
#include "ads/IAdNetwork.h"
#include "content/AdNetworkSettings.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"

namespace Engine {
class IAdSdk;
}

namespace Tidewren_Ads {

// What the game's advertising talks to: it makes and owns the one ad network
// (the AppLovin controller), passes the four show and hide requests on to it
// and raises the network's ten events as its own, each once with the same
// argument. No policy of its own. Its handlers are on the network before the
// network starts, so nothing the network raises is lost; whoever subscribes
// to the facade after construction hears only what comes later (the
// controller raises nothing while it starts). Disposing it disposes the
// network.
class AdNetworkFacade final : public Tidewren::Tools::BaseDisposable {
public:
    struct Ctx {
        Tidewren_Ads::AdNetworkSettings AdNetworkSettings;
        // The session's SDK; it outlives the facade.
        Engine::IAdSdk* AdSdk;
        const Tidewren::Tools::EngineServices* Services;
    };

    // Makes the controller on the SDK and starts it.
    explicit AdNetworkFacade(Ctx ctx);
    // Fronts another network instead (tests); starts it.
    explicit AdNetworkFacade(std::unique_ptr<IAdNetwork> network);

    void ShowBanner() { _adNetwork->ShowBanner(); }
    void HideBanner() { _adNetwork->HideBanner(); }
    void ShowInterstitial() { _adNetwork->ShowInterstitial(); }
    void ShowRewarded() { _adNetwork->ShowRewarded(); }

    IAdEvent<bool>& OnBannerStart() { return *_onBannerStart; }
    IAdEvent<>& OnInterstitialHidden() { return *_onInterstitialHidden; }
    IAdEvent<>& OnInterstitialDisplay() { return *_onInterstitialDisplay; }
    IAdEvent<>& OnInterstitialFailedToDisplay() { return *_onInterstitialFailedToDisplay; }
    IAdEvent<bool>& OnInterstitialAvailableCheck() { return *_onInterstitialAvailableCheck; }
    IAdEvent<>& OnRewardedWatched() { return *_onRewardedWatched; }
    IAdEvent<>& OnRewardedHidden() { return *_onRewardedHidden; }
    IAdEvent<>& OnRewardedOpen() { return *_onRewardedOpen; }
    IAdEvent<bool>& OnRewardedAvailableCheck() { return *_onRewardedAvailableCheck; }
    IAdEvent<bool>& OnRewardedDisplay() { return *_onRewardedDisplay; }

private:
    void CreateEvents();
    void Start(std::unique_ptr<IAdNetwork> network);

    AdEvent<bool>* _onBannerStart = nullptr;
    AdEvent<>* _onInterstitialHidden = nullptr;
    AdEvent<>* _onInterstitialDisplay = nullptr;
    AdEvent<>* _onInterstitialFailedToDisplay = nullptr;
    AdEvent<bool>* _onInterstitialAvailableCheck = nullptr;
    AdEvent<>* _onRewardedWatched = nullptr;
    AdEvent<>* _onRewardedHidden = nullptr;
    AdEvent<>* _onRewardedOpen = nullptr;
    AdEvent<bool>* _onRewardedAvailableCheck = nullptr;
    AdEvent<bool>* _onRewardedDisplay = nullptr;
    IAdNetwork* _adNetwork = nullptr;
};

}  // namespace Tidewren_Ads

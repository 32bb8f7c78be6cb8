#pragma once

#include "ads/AdEvent.h"
#include "engine/core/IDisposable.h"

namespace Tidewren_Ads {

// An ad network as the game's advertising sees it: start it, ask for the
// banner, an interstitial or a rewarded video, and hear how each went. The
// network's owner disposes it, which ends its work with the SDK.
class IAdNetwork : public virtual Engine::IDisposable {
public:
    ~IAdNetwork() override = default;

    // Starts the SDK and begins loading ads.
    virtual void Init() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;

    // A banner load finished: true loaded, false failed.
    virtual IAdEvent<bool>& OnBannerStart() = 0;
    // A displayed interstitial was closed.
    virtual IAdEvent<>& OnInterstitialHidden() = 0;
    // An interstitial was ready and its show has been asked for.
    virtual IAdEvent<>& OnInterstitialDisplay() = 0;
    // The interstitial was not shown (nothing ready, or its display failed).
    virtual IAdEvent<>& OnInterstitialFailedToDisplay() = 0;
    // Whether an interstitial was ready when one was asked for.
    virtual IAdEvent<bool>& OnInterstitialAvailableCheck() = 0;
    // A rewarded show attempt was made (true) or not (false).
    virtual IAdEvent<bool>& OnRewardedDisplay() = 0;
    // The player earned the rewarded video's reward.
    virtual IAdEvent<>& OnRewardedWatched() = 0;
    // The rewarded video is on screen.
    virtual IAdEvent<>& OnRewardedOpen() = 0;
    // The rewarded video was closed, watched or not.
    virtual IAdEvent<>& OnRewardedHidden() = 0;
    // Whether a rewarded video was ready when one was asked for.
    virtual IAdEvent<bool>& OnRewardedAvailableCheck() = 0;
};

}  // namespace Tidewren_Ads

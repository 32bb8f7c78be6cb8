#pragma once

#include <string>

namespace Tidewren_Ads {

// The mediation SDK key and the three ad units; there are no defaults.
struct AdNetworkSettings {
    std::string ApplovinMaxSdkKey;
    std::string ApplovinBannerUnitID;
    std::string ApplovinInterstitialUnitID;
    std::string ApplovinRewardedUnitID;
};

}  // namespace Tidewren_Ads

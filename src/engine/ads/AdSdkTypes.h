#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// What the ad-mediation SDK tells the game along with its notices. The game
// reads little of it; the simulated SDK fills it so that logs and tests can
// tell one ad from another.

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class BannerPosition { TopCenter, BottomCenter };

// How the device reaches the internet, as the phone reports it.
enum class InternetReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

enum class AdErrorCode {
    // The networks had no ad to give.
    NoFill,
    // The device is offline.
    NoNetwork,
    // A load finished before the SDK had ever been asked to initialise.
    NotInitialized,
    // A show request found nothing loaded.
    NotReady,
    // A show request came while another full-screen ad was on screen.
    AlreadyShowing,
};

// The SDK's answer to its initialisation.
struct AdSdkConfiguration {
    bool IsTestMode = false;
};

// One ad of one unit.
struct AdInfo {
    std::string AdUnitId;
    AdFormat Format = AdFormat::Banner;
    // The network that filled the ad.
    std::string NetworkName;
};

// Why a load or a show did not happen.
struct AdError {
    std::string AdUnitId;
    AdErrorCode Code = AdErrorCode::NoFill;
    std::string Message;
};

// What a watched rewarded video pays, as configured for its unit.
struct AdReward {
    std::string Label;
    std::int32_t Amount = 0;
};

}  // namespace Engine

#pragma once

namespace Tidewren {

// Interstitial timing of the ads policy, in seconds.
struct AppAdsSettings {
    // From passing the milestone to the first interstitial.
    float FirstInterstitialDelay = 2.0f;
    // Before every further attempt.
    float InterstitialInterval = 40.0f;
};

}  // namespace Tidewren

#pragma once

namespace Tidewren {

// The saved state of the ads policy.
struct AdsSaveData {
    bool FirstInterstitialMilestoneWasPassed = false;

    bool operator==(const AdsSaveData&) const = default;
};

}  // namespace Tidewren

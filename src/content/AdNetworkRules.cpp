/*
 * Checks that the three ad unit identifiers of the content settings are filled in and differ from
 * each other. Each breach becomes a fault against the catalog, and an empty list means both rules
 * hold.
 */
#include "content/AdNetworkRules.h"

#include <array>
#include <string>
#include <utility>

#include "content/ContentReader.h"

namespace Tidewren {

std::vector<ContentFault> CheckAdNetworkRecords(const ContentProvider& content) {
    std::vector<ContentFault> faults;
    const Tidewren_Ads::AdNetworkSettings& ads = content.Settings.AdNetworkSettings;
    const std::array<std::pair<const char*, const std::string*>, 3> units{{
        {"ApplovinBannerUnitID", &ads.ApplovinBannerUnitID},
        {"ApplovinInterstitialUnitID", &ads.ApplovinInterstitialUnitID},
        {"ApplovinRewardedUnitID", &ads.ApplovinRewardedUnitID},
    }};
    const std::string at = "Settings.AdNetworkSettings.";
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto& [field, unit] = units[i];
        if (unit->empty()) {
            faults.push_back({CatalogReference, at + field, "must name an ad unit"});
            // Leaving here keeps two empty units from also being called duplicates.
            continue;
        }
        // Only earlier units are compared, so a clash is told at the later field. If all three
        // units are "a", the second gets one fault and the third gets two.
        for (std::size_t j = 0; j < i; ++j) {
            if (*units[j].second == *unit) {
                faults.push_back({CatalogReference, at + field,
                                  "\"" + *unit + "\" is already the unit of " + units[j].first});
            }
        }
    }
    return faults;
}

}  // namespace Tidewren

#pragma once

#include "content/AdNetworkSettings.h"
#include "content/AppAdsSettings.h"
#include "content/BalanceSettings.h"
#include "content/FarmSettings.h"
#include "content/ResourceType.h"
#include "content/SwampSettings.h"
#include "content/TraderSettings.h"

namespace Tidewren {

// The settings of the game systems.
struct SettingsContent {
    Tidewren::SwampSettings AppleSwampSettings;
    Tidewren::SwampSettings OrangeSwampSettings;
    Tidewren::SwampSettings BerrySwampSettings;
    Tidewren::SwampSettings PumpkinSwampSettings;
    // Heaps and every other target.
    Tidewren::SwampSettings SwampSettings;
    Tidewren::FarmSettings FarmSettings;
    Tidewren::TraderSettings TraderSettings;
    Tidewren::AppAdsSettings AppAdsSettings;
    Tidewren_Ads::AdNetworkSettings AdNetworkSettings;
    Tidewren::BalanceSettings BalanceSettings;

    // A food's own settings; every other type gets the general SwampSettings
    // (never null).
    const Tidewren::SwampSettings& SharingFoodSwampSettingsByFoodType(ResourceType resourceType) const;
};

}  // namespace Tidewren

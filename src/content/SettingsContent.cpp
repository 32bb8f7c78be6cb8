#include "content/SettingsContent.h"

namespace Tidewren {

const SwampSettings& SettingsContent::SharingFoodSwampSettingsByFoodType(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Apple: return AppleSwampSettings;
        case ResourceType::Orange: return OrangeSwampSettings;
        case ResourceType::Berry: return BerrySwampSettings;
        case ResourceType::Pumpkin: return PumpkinSwampSettings;
        default: return SwampSettings;
    }
}

}  // namespace Tidewren

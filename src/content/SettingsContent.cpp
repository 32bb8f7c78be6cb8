/*
 * Picks the swamp settings that apply to a resource type, with the general settings as the
 * fallback.
 */
#include "content/SettingsContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const SwampSettings& SettingsContent::SharingFoodSwampSettingsByFoodType(ResourceType resourceType) const {
    const Tidewren::SwampSettings* own = ResourceField(*this, resourceType, &ResourceKind::FoodSwampSettings);
    // Inside this struct the bare name SwampSettings is the member, not the type, hence the
    // qualified type above.
    return own != nullptr ? *own : SwampSettings;
}

}  // namespace Tidewren

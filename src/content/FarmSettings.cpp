/*
 * Finds an animal's crystal coefficient through ResourceField, and throws when the type has no
 * such field.
 */
#include "content/FarmSettings.h"

#include <string>

#include "content/ArgumentOutOfRangeError.h"
#include "content/ResourceKinds.h"
#include "content/ResourceTypeNames.h"

namespace Tidewren {

float FarmSettings::AnimalCrystalCoef(ResourceType resourceType) const {
    if (const float* coef = ResourceField(*this, resourceType, &ResourceKind::CrystalCoef)) return *coef;
    const std::string_view name = ResourceTypeName(resourceType);
    // A value without a name is shown as its number, so the message still tells which value was
    // passed.
    const std::string shown =
        name.empty() ? std::to_string(static_cast<std::int32_t>(resourceType)) : std::string(name);
    throw ArgumentOutOfRangeError("resourceType", shown + " is not an animal");
}

}  // namespace Tidewren

/*
 * Finds an animal's farm template by passing ResourceKind's Farm member to ResourceField.
 */
#include "content/FarmsContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const AssetRef* FarmsContent::GetFarmPrefabByAnimalType(ResourceType animalType) const {
    return ResourceField(*this, animalType, &ResourceKind::Farm);
}

}  // namespace Tidewren

/*
 * Both lookups go through ResourceField and differ only in the ResourceKind member they pass,
 * FoodComposition or FoodItem.
 */
#include "content/FoodContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const AssetRef* FoodContent::FoodCompositionByResourceType(ResourceType resourceType) const {
    return ResourceField(*this, resourceType, &ResourceKind::FoodComposition);
}

const AssetRef* FoodContent::FoodByResourceType(ResourceType resourceType) const {
    return ResourceField(*this, resourceType, &ResourceKind::FoodItem);
}

}  // namespace Tidewren

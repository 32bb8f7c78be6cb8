/*
 * Finds the template that hands out a resource through the RewardedItem column of the resource
 * table.
 */
#include "content/RewardedItemsContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const AssetRef* RewardedItemsContent::GetPrefabRefByResourceType(ResourceType resourceType) const {
    return ResourceField(*this, resourceType, &ResourceKind::RewardedItem);
}

}  // namespace Tidewren

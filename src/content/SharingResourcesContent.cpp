/*
 * Finds the flying token of a resource through the SharingToken entry of its ResourceKind.
 */
#include "content/SharingResourcesContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const AssetRef* SharingResourcesContent::SharingResourcePrefabByResourceType(ResourceType resourceType) const {
    return ResourceField(*this, resourceType, &ResourceKind::SharingToken);
}

}  // namespace Tidewren

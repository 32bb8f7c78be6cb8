/*
 * Finds the indicator for an arriving resource through the ReceivingIndicator column of the
 * resource table.
 */
#include "content/ResourceReceivingUIContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const AssetRef* ResourceReceivingUIContent::GetResourceReceivingUIByResourceType(ResourceType resourceType) const {
    return ResourceField(*this, resourceType, &ResourceKind::ReceivingIndicator);
}

}  // namespace Tidewren

/*
 * Looks up an animal's model through ResourceField, with ResourceKind::AnimalModel choosing the
 * field.
 */
#include "content/AnimalsContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const AssetRef* AnimalsContent::AnimalPrefabByResourceType(ResourceType resourceType) const {
    return ResourceField(*this, resourceType, &ResourceKind::AnimalModel);
}

}  // namespace Tidewren

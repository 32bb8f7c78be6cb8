/*
 * Finds a resource's icon through the Icon entry of its ResourceKind.
 */
#include "content/UIContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const SpriteRef* UIContent::GetResourceIconSprite(ResourceType resourceType) const {
    return ResourceField(*this, resourceType, &ResourceKind::Icon);
}

}  // namespace Tidewren

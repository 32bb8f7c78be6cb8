/*
 * Finds a food's plant through the Plant column of the shared resource table.
 */
#include "content/PlantsContent.h"

#include "content/ResourceKinds.h"

namespace Tidewren {

const AssetRef* PlantsContent::PlantByFoodType(ResourceType foodType) const {
    return ResourceField(*this, foodType, &ResourceKind::Plant);
}

}  // namespace Tidewren

#include "content/AnimalsContent.h"

namespace Tidewren {

const AssetRef* AnimalsContent::AnimalPrefabByResourceType(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Cow: return &CowPrefab;
        case ResourceType::Fox: return &FoxPrefab;
        case ResourceType::Rabbit: return &RabbitPrefab;
        case ResourceType::Chicken: return &ChickenPrefab;
        case ResourceType::Pig: return &PigPrefab;
        case ResourceType::Dog: return &DogPrefab;
        case ResourceType::Cat: return &CatPrefab;
        case ResourceType::Panda: return &PandaPrefab;
        case ResourceType::Coala: return &CoalaPrefab;
        default: return nullptr;
    }
}

}  // namespace Tidewren

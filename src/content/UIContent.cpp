#include "content/UIContent.h"

namespace Tidewren {

const SpriteRef* UIContent::GetResourceIconSprite(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Apple: return &AppleIconSprite;
        case ResourceType::Orange: return &OrangeIconSprite;
        case ResourceType::Berry: return &BerryIconSprite;
        case ResourceType::Pumpkin: return &PumpkinIconSprite;
        case ResourceType::Cow: return &CowIconSprite;
        case ResourceType::Fox: return &FoxIconSprite;
        case ResourceType::Rabbit: return &RabbitIconSprite;
        case ResourceType::Chicken: return &ChickenIconSprite;
        case ResourceType::Pig: return &PigIconSprite;
        case ResourceType::Dog: return &DogIconSprite;
        case ResourceType::Cat: return &CatIconSprite;
        case ResourceType::Panda: return &PandaIconSprite;
        case ResourceType::Coala: return &CoalaIconSprite;
        default: return nullptr;
    }
}

}  // namespace Tidewren

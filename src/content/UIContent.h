#pragma once

#include "content/AssetRef.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Popup templates (loaded on demand) and the resource icons (kept).
struct UIContent {
    AssetRef ChestPopupPrefabRef;
    AssetRef RewardedWorldSpacePopup;
    SpriteRef AppleIconSprite;
    SpriteRef OrangeIconSprite;
    SpriteRef BerryIconSprite;
    SpriteRef PumpkinIconSprite;
    SpriteRef CowIconSprite;
    SpriteRef FoxIconSprite;
    SpriteRef RabbitIconSprite;
    SpriteRef ChickenIconSprite;
    SpriteRef PigIconSprite;
    SpriteRef DogIconSprite;
    SpriteRef CatIconSprite;
    SpriteRef PandaIconSprite;
    SpriteRef CoalaIconSprite;

    // Icons exist for the animals and the foods only; null for the rest
    // (Block, Coin and Crystal included).
    const SpriteRef* GetResourceIconSprite(ResourceType resourceType) const;
};

}  // namespace Tidewren

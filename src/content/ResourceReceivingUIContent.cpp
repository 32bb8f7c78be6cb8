#include "content/ResourceReceivingUIContent.h"

namespace Tidewren {

const AssetRef* ResourceReceivingUIContent::GetResourceReceivingUIByResourceType(ResourceType resourceType) const {
    switch (resourceType) {
        case ResourceType::Block: return &ReceiveBlockUI;
        case ResourceType::Coin: return &ReceiveCoinUI;
        case ResourceType::Crystal: return &ReceiveCrystalUI;
        case ResourceType::Apple: return &ReceiveAppleUI;
        case ResourceType::Orange: return &ReceiveOrangeUI;
        case ResourceType::Berry: return &ReceiveBerryUI;
        case ResourceType::Pumpkin: return &ReceivePumpkinUI;
        default: return nullptr;
    }
}

}  // namespace Tidewren

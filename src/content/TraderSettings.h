#pragma once

namespace Tidewren {

// Coins a trader pays per crystal; each payment is truncated.
struct TraderSettings {
    float TradeCoef = 1.0f;
};

}  // namespace Tidewren

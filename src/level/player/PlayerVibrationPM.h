#pragma once

#include "framework/EngineServices.h"
#include "engine/haptics/IHaptics.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "content/ResourceType.h"

namespace Tidewren {

// The player's haptic pulses: a light tap when a handed-over resource lands
// at its receiver, a success pulse when a swamped piece reaches the player.
// Only events raised after construction pulse.
class PlayerVibrationPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<ResourceType>* OnResourceTransferComplete;
        Tools::IReadOnlyReactiveEvent<ResourceType>* OnResourceSwamped;
        // Without Haptics: no pulses.
        const Tools::EngineServices* Services;
    };

    explicit PlayerVibrationPM(Ctx ctx);

private:
    Ctx _ctx;
};

}  // namespace Tidewren

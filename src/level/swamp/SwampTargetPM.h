#pragma once

#include "framework/EngineServices.h"
#include "engine/core/Subscription.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/SwampSettings.h"

namespace Tidewren {

// The swamp a target has taken: each accepted tick of the swamper adds 0.1,
// a pause of more than 0.2 s without one throws it all away, and reaching
// SwampDelay bursts the target. Ticks that come while the target cannot be
// swamped (bursting, or not grown back) are ignored and do not keep the
// swamp from being dropped. A burst sounds (with Audio).
class SwampTargetPM final : public Tools::BaseDisposable {
public:
    static constexpr float SwampPerTick = 0.1f;
    static constexpr double DropAfterSeconds = 0.2;
    static constexpr float BurstVolume = 0.6f;

    struct Ctx {
        Tools::ReactiveTrigger* StartSwamp;
        Engine::ReactiveProperty<bool>* SwampIsAccumulating;
        Engine::IReadOnlyReactiveProperty<bool>* CanBeSwamped;
        Tools::IReadOnlyReactiveTrigger* ApplySwamp;
        Tidewren::SwampSettings SwampSettings;
        const Tools::EngineServices* Services;
    };

    explicit SwampTargetPM(Ctx ctx);

    float AccumulatedSwamp() const { return _accumulatedSwamp; }

private:
    void ApplySwamp();
    void DropAccumulatedSwamp();

    Ctx _ctx;
    float _accumulatedSwamp = 0.0f;
    Engine::Subscription* _accumulatedSwampDropperTimer;
};

}  // namespace Tidewren

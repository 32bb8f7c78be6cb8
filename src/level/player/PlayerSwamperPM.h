#pragma once

#include "framework/EngineServices.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "content/ISwampTarget.h"

namespace Tidewren {

// Applies one unit of swamp to each target the swamper finds that has not
// burst yet, and keeps the player's swamping flag up while it does: the flag
// falls two search intervals after the last target it accepted.
class PlayerSwamperPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<ISwampTarget*>* OnSwamperTargetDetected;
        Engine::ReactiveProperty<bool>* SwampingInProgress;
        double SwampSearchInterval;
        const Tools::EngineServices* Services;
    };

    explicit PlayerSwamperPM(Ctx ctx);

protected:
    void OnDispose() override { _dropSwampingInProgressTimer.Dispose(); }

private:
    void OnSwampTargetDetected(ISwampTarget* target);

    Ctx _ctx;
    Engine::Subscription _dropSwampingInProgressTimer;
};

}  // namespace Tidewren

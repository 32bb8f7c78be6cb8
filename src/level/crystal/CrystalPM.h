#pragma once

#include "framework/EngineServices.h"
#include "engine/haptics/IHaptics.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"

namespace Tidewren {

// A crystal's logic: not collectable until its jump has ended, then
// collectable until it is picked up; a light pulse when it is. A crystal
// used again jumps anew (Relaunch).
class CrystalPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnPickedUp;
        Engine::ReactiveProperty<bool>* Interactivity;
        double CrystalGenerationSpawnDuration;
        // Without Haptics: no pulse.
        const Tools::EngineServices* Services;
    };

    explicit CrystalPM(Ctx ctx);

    // Not collectable again until a jump of `seconds` has ended.
    void Relaunch(double seconds);
    // Not collectable, and no landing to come, until the next Relaunch.
    void PutAway();

protected:
    void OnDispose() override { _landing.Dispose(); }

private:
    void OnPickedUp();
    void PlayCrystalPickedUpVibration();

    Ctx _ctx;
    Engine::Subscription _landing;
};

}  // namespace Tidewren

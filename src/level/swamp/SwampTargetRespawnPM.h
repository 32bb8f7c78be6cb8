#pragma once

#include "framework/EngineServices.h"
#include "engine/core/Subscription.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// When a swamp target stands and can be swamped: it spawns at once, stops
// being swampable at its burst and spawns again RespawnTime seconds after
// the burst, for as long as the level lives. Heaps and plants alike.
class SwampTargetRespawnPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::ReactiveTrigger* Spawn;
        Engine::ReactiveProperty<bool>* CanBeSwamped;
        Tools::IReadOnlyReactiveTrigger* StartSwamp;
        double RespawnTime;
        const Tools::EngineServices* Services;
    };

    explicit SwampTargetRespawnPM(Ctx ctx);

private:
    void SpawnFood();
    void OnStartSwamp();

    Ctx _ctx;
    Engine::Subscription* _respawnTimer;
};

}  // namespace Tidewren

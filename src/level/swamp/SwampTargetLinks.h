#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveTrigger.h"
#include "content/SwampSettings.h"
#include "level/swamp/SwampTargetPM.h"
#include "level/swamp/SwampTargetRespawnPM.h"

namespace Tidewren {

// What connects a swamp target's view, its accumulator and its respawn: the
// members a heap or plant creates, owned (registered for disposal) by it.
struct SwampTargetLinks {
    Tools::ReactiveTrigger* ApplySwamp;
    Engine::ReactiveProperty<bool>* SwampIsAccumulating;
    Tools::ReactiveTrigger* StartSwamp;
    Engine::ReactiveProperty<bool>* CanBeSwamped;
    Tools::ReactiveTrigger* Spawn;

    // In this order: apply, accumulating, start, can-be-swamped, spawn.
    explicit SwampTargetLinks(Tools::BaseDisposable& owner)
        : ApplySwamp(owner.AddForDisposal<Tools::ReactiveTrigger>()),
          SwampIsAccumulating(owner.AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
          StartSwamp(owner.AddForDisposal<Tools::ReactiveTrigger>()),
          CanBeSwamped(owner.AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
          Spawn(owner.AddForDisposal<Tools::ReactiveTrigger>()) {}

    // The respawn (it spawns at once), then the accumulator, both owned by
    // `owner`.
    void CreatePMs(Tools::BaseDisposable& owner, double respawnSeconds, const SwampSettings& settings,
                   const Tools::EngineServices& services) const {
        owner.AddForDisposal<SwampTargetRespawnPM>(SwampTargetRespawnPM::Ctx{.Spawn = Spawn,
                                                                             .CanBeSwamped = CanBeSwamped,
                                                                             .StartSwamp = StartSwamp,
                                                                             .RespawnTime = respawnSeconds,
                                                                             .Services = &services});
        owner.AddForDisposal<SwampTargetPM>(SwampTargetPM::Ctx{.StartSwamp = StartSwamp,
                                                               .SwampIsAccumulating = SwampIsAccumulating,
                                                               .CanBeSwamped = CanBeSwamped,
                                                               .ApplySwamp = ApplySwamp,
                                                               .SwampSettings = settings,
                                                               .Services = &services});
    }
};

}  // namespace Tidewren

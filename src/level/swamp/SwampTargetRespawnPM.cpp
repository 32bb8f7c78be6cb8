#include "level/swamp/SwampTargetRespawnPM.h"

namespace Tidewren {

SwampTargetRespawnPM::SwampTargetRespawnPM(Ctx ctx)
    : _ctx(ctx), _respawnTimer(AddForDisposal(Engine::Subscription())) {
    AddForDisposal(_ctx.StartSwamp->Subscribe([this] { OnStartSwamp(); }));
    SpawnFood();
}

void SwampTargetRespawnPM::SpawnFood() {
    _ctx.Spawn->Invoke();
    _ctx.CanBeSwamped->SetValue(true);
}

// The wait runs from the burst, not from the end of the flights.
void SwampTargetRespawnPM::OnStartSwamp() {
    _ctx.CanBeSwamped->SetValue(false);
    *_respawnTimer = _ctx.Services->Scheduler->After(_ctx.RespawnTime, [this] { SpawnFood(); });
}

}  // namespace Tidewren

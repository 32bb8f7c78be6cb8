#include "level/swamp/SwampTargetPM.h"

#include "content/SoundsContent.h"
#include "engine/audio/IAudio.h"

namespace Tidewren {

namespace {
// A sum of tenths in single precision drifts below the exact value after
// twenty or so ticks (24 × 0.1f sums to 2.3999999); the burst must not wait
// a tick longer for it.
constexpr float SumTolerance = 1e-4f;
}  // namespace

SwampTargetPM::SwampTargetPM(Ctx ctx)
    : _ctx(ctx), _accumulatedSwampDropperTimer(AddForDisposal(Engine::Subscription())) {
    AddForDisposal(_ctx.ApplySwamp->Subscribe([this] { ApplySwamp(); }));
}

void SwampTargetPM::ApplySwamp() {
    if (!_ctx.CanBeSwamped->Value()) return;
    _accumulatedSwampDropperTimer->Dispose();
    _accumulatedSwamp += SwampPerTick;
    _ctx.SwampIsAccumulating->SetValue(true);
    *_accumulatedSwampDropperTimer = _ctx.Services->Scheduler->After(DropAfterSeconds, [this] { DropAccumulatedSwamp(); });
    if (_accumulatedSwamp >= _ctx.SwampSettings.SwampDelay - SumTolerance) {
        if (_ctx.Services->Audio != nullptr) _ctx.Services->Audio->PlayEffect(SoundNames::Burst, 0.0f, BurstVolume);
        _ctx.StartSwamp->Invoke();
    }
}

void SwampTargetPM::DropAccumulatedSwamp() {
    _accumulatedSwamp = 0.0f;
    _ctx.SwampIsAccumulating->SetValue(false);
}

}  // namespace Tidewren

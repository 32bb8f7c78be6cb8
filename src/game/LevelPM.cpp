#include "game/LevelPM.h"

#include <limits>

namespace Tidewren {

LevelPM::LevelPM(Ctx ctx) : _ctx(ctx) {
    SetLevelState(LevelState::LevelInProcess);
    // A popup pauses only a level in play, and its closing resumes only a
    // paused one: a video closing after the ship never reopens a finished
    // level.
    AddForDisposal(_ctx.OnShowChestPopup->Subscribe([this] {
        if (_ctx.LevelState->Value() == LevelState::LevelInProcess) SetLevelState(LevelState::LevelPaused);
    }));
    AddForDisposal(_ctx.OnHideChestPopup->Subscribe([this] {
        if (_ctx.LevelState->Value() == LevelState::LevelPaused) SetLevelState(LevelState::LevelInProcess);
    }));
    AddForDisposal(_ctx.OnPlayerApproachedShip->Subscribe([this] { SetLevelState(LevelState::LevelCompleted); }));
    AddForDisposal(_ctx.OnNextLevelButtonClicked->Subscribe([this] { OnNextLevelButtonClicked(); }));
    const std::int32_t count = _ctx.LevelCount->Value();
    _ctx.LevelCount->SetValue(count == std::numeric_limits<std::int32_t>::max() ? count : count + 1);
}

void LevelPM::OnNextLevelButtonClicked() {
    // The timer is registered here, so a level disposed within the delay
    // raises nothing.
    if (_nextLevelTimer != nullptr) _nextLevelTimer->Dispose();
    _nextLevelTimer = AddForDisposal(_ctx.Services->Scheduler->After(NextLevelDelay, [this] { _ctx.OnLevelCompleted->Invoke(); }));
}

}  // namespace Tidewren

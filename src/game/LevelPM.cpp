#include "game/LevelPM.h"

#include <limits>

namespace Tidewren {

LevelPM::LevelPM(Ctx ctx) : _ctx(ctx) {
    SetLevelState(LevelState::LevelInProcess);
    AddForDisposal(_ctx.OnShowChestPopup->Subscribe([this] {
        _chestPopupShown = true;
        UpdatePause();
    }));
    AddForDisposal(_ctx.OnHideChestPopup->Subscribe([this] {
        _chestPopupShown = false;
        UpdatePause();
    }));
    AddForDisposal(_ctx.SettingsPanelOpen->SubscribeWithSkip([this](bool) { UpdatePause(); }));
    AddForDisposal(_ctx.OnPlayerApproachedShip->Subscribe([this] { SetLevelState(LevelState::LevelCompleted); }));
    AddForDisposal(_ctx.OnNextLevelButtonClicked->Subscribe([this] { OnNextLevelButtonClicked(); }));
    const std::int32_t count = _ctx.LevelCount->Value();
    _ctx.LevelCount->SetValue(count == std::numeric_limits<std::int32_t>::max() ? count : count + 1);
}

// A pop-up or the panel pauses only a level in play, and the last of them
// closing resumes only a paused one: a video closing after the ship never
// reopens a finished level, and closing the panel over a chest leaves the
// level paused.
void LevelPM::UpdatePause() {
    const bool held = _chestPopupShown || _ctx.SettingsPanelOpen->Value();
    const LevelState state = _ctx.LevelState->Value();
    if (held && state == LevelState::LevelInProcess) SetLevelState(LevelState::LevelPaused);
    if (!held && state == LevelState::LevelPaused) SetLevelState(LevelState::LevelInProcess);
}

void LevelPM::OnNextLevelButtonClicked() {
    // The timer is registered here, so a level disposed within the delay
    // raises nothing.
    if (_nextLevelTimer != nullptr) _nextLevelTimer->Dispose();
    _nextLevelTimer = AddForDisposal(_ctx.Services->Scheduler->After(NextLevelDelay, [this] { _ctx.OnLevelCompleted->Invoke(); }));
}

}  // namespace Tidewren

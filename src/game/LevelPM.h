#pragma once

#include <cstdint>

#include "framework/EngineServices.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveTrigger.h"
#include "content/LevelState.h"

namespace Tidewren {

// The level's state (in process, paused while the chest popup or the
// settings panel is open, completed at the ship) and the way from the
// next-level press to the game-wide level-completed signal, 0.3 s later.
class LevelPM final : public Tools::BaseDisposable {
public:
    static constexpr double NextLevelDelay = 0.3;

    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnShowChestPopup;
        Tools::IReadOnlyReactiveTrigger* OnHideChestPopup;
        Engine::IReadOnlyReactiveProperty<bool>* SettingsPanelOpen;
        Tools::IReadOnlyReactiveTrigger* OnNextLevelButtonClicked;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        Tools::ReactiveTrigger* OnLevelCompleted;
        Engine::ReactiveProperty<std::int32_t>* LevelCount;
        Engine::ReactiveProperty<Tidewren::LevelState>* LevelState;
        const Tools::EngineServices* Services;
    };

    explicit LevelPM(Ctx ctx);

    void SetLevelState(Tidewren::LevelState state) { _ctx.LevelState->SetValue(state); }
    void OnNextLevelButtonClicked();

private:
    void UpdatePause();

    Ctx _ctx;
    bool _chestPopupShown = false;
    Engine::Subscription* _nextLevelTimer = nullptr;
};

}  // namespace Tidewren

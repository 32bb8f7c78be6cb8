#pragma once

#include <cstdint>

#include "content/LevelState.h"
#include "content/ResourceType.h"
#include "content/ZoneConfigData.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/PlacedView.h"
#include "game/guidance/GoalPointerPM.h"
#include "game/guidance/GuidanceStepsPM.h"
#include "save/SettingsStore.h"
#include "ui/GoalPointerView.h"

namespace Tidewren {

struct ContentProvider;
class LevelEntity;

// A level's guidance: the count of the steps the player does
// (GuidanceStepsPM) and the pointer to the next goal (GoalPointerPM), shown
// by the view of the goal pointer's template under the UI root. The level
// makes it as its last part; the template loads on the side, without
// holding the level's build back, and until it is there (or for good
// without a UI, or when it does not load) the pointer points with nothing
// to show it.
class GoalPointerEntity final : public Tools::BaseDisposable {
public:
    struct Ctx {
        const LevelEntity* Level;
        // Only listened to.
        const Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveEvent<const Tidewren::ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        const Engine::IReadOnlyReactiveProperty<Tidewren::LevelState>* LevelState;
        SettingsStore* Settings;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    explicit GoalPointerEntity(Ctx ctx);

    const GoalPointerPM& Pointer() const { return *_pointer; }
    // Null until the template has loaded, and without one.
    GoalPointerView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();

    Ctx _ctx;
    Tools::PlacedView<GoalPointerView> _view;
    GoalPointerPM* _pointer = nullptr;
};

}  // namespace Tidewren

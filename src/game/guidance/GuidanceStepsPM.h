#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "content/LevelState.h"
#include "content/ResourceType.h"
#include "content/ZoneConfigData.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/time/Ticks.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "save/SettingsStore.h"

namespace Tidewren {

// Counts the steps the player does in a level into the install's settings,
// so that the goal pointer learns where the player no longer needs it:
//   - a zone opened by paying for it (zones open from the start or from the
//     save announce themselves while the level is built, and do not count);
//   - a visit to a farm: blocks, animals or food handed over;
//   - a visit to a trader: crystals handed over;
//   - the ship boarded.
// Hand-overs of one kind less than VisitGapSeconds of game time apart are one
// visit. Only hand-overs while the level is in play count (the animals left
// behind as a level ends were handed to no one). Each kind is counted up to
// LearnedAfterSteps: past that nothing changes, and nothing is written.
class GuidanceStepsPM final : public Tools::BaseDisposable {
public:
    static constexpr double VisitGapSeconds = 3.0;

    struct Ctx {
        // Only listened to.
        const Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveEvent<const Tidewren::ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        const Engine::IReadOnlyReactiveProperty<Tidewren::LevelState>* LevelState;
        SettingsStore* Settings;
        const Tools::EngineServices* Services;
    };

    explicit GuidanceStepsPM(Ctx ctx);

private:
    void OnLevelLoaded();
    void OnPurseChanged(ResourceType type, std::int32_t oldValue, std::int32_t newValue);
    void CountVisit(GuidanceStep step);
    void Count(GuidanceStep step);

    Ctx _ctx;
    bool _loaded = false;
    // The game time of the latest hand-over of each kind, in this level.
    std::array<std::optional<Engine::Ticks>, GuidanceStepCount> _lastHandOver{};
};

}  // namespace Tidewren

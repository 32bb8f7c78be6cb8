#pragma once

#include <cstdint>
#include <string_view>

#include "content/ZoneConfigData.h"
#include "engine/analytics/AnalyticsParameters.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"

namespace Tidewren {

struct ContentProvider;

// Reports one level to analytics: "level_start" as the level is created,
// "zone_unlock" for each zone the player opens, and "level_finish" when the
// game moves on to the next level; each report is sent at once.
//
// The game's own handler of the level-completed signal builds the next
// level first, within the same dispatch, and disposes this one: so the
// finish of this level is reported after the start of the next, by a
// presentation model that is disposed by then (its level is freed only at
// the end of the frame). Its number, name and loop are this level's; its
// "level_count" is the count after the next level's start.
//
// Zones that start open, from the definition or the save, announce
// themselves during the build; only unlocks after the level-loaded signal
// are reported. Without an analytics service nothing is reported.
class LevelAnalyticsPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        // Game-wide.
        Tools::IReadOnlyReactiveTrigger* OnLevelCompleted;
        // Game-wide; already counts this level when it is created.
        Engine::IReadOnlyReactiveProperty<std::int32_t>* LevelCount;
        Tools::IReadOnlyReactiveEvent<const ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        // Zero-based, over every loop of the chain.
        std::int32_t LevelIndex;
        // Never an empty chain: the level's loop is counted in its length.
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    // Throws std::invalid_argument for an empty level chain.
    explicit LevelAnalyticsPM(Ctx ctx);

private:
    void SendStartLevelEvent();
    void SendCompleteLevelEvent();
    void SendZoneUnlockEvent(const ZoneConfigData& zoneConfigData);
    void SubscribeToZoneUnlocks();
    // The parameters "level_start" and "level_finish" share, in their order.
    void AddLevelParameters();
    void Report(std::string_view eventName);
    double RealTimeSeconds() const;

    Ctx _ctx;
    // One dictionary, emptied and refilled for each event.
    Engine::AnalyticsParameters _eventData;
    // Real time since start-up when the level was created.
    double _levelStartTime = 0.0;
    bool _hearsZoneUnlocks = false;
};

}  // namespace Tidewren

/*
 * Reports a level's start, its completion and the zones unlocked in play. Construction subscribes
 * to the level's events and sends the start report at once; the other reports follow from those
 * events. All of them are built in the one _eventData, which each sender clears first so that no
 * parameter of an earlier report is carried over, and go out through Report.
 */
#include "analytics/LevelAnalyticsPM.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "content/ContentProvider.h"
#include "engine/analytics/IAnalytics.h"
#include "engine/loop/Scheduler.h"

namespace Tidewren {
namespace {

// LevelIndex + 1, kept within 32 bits.
std::int32_t LevelNumber(std::int32_t levelIndex) {
    return levelIndex == std::numeric_limits<std::int32_t>::max() ? levelIndex : levelIndex + 1;
}

// The run through the chain, counted from 1 as number / length + 1 in
// whole numbers: the last level of each run already counts with the next,
// which is how the reports have always counted it.
std::int32_t LevelLoop(std::int32_t levelNumber, std::size_t chainLength) {
    // With a chain of 10, level 9 gives 0 + 1 = 1 and level 10 gives 1 + 1 = 2. The length is made
    // signed first so that the division is not done in unsigned numbers.
    return static_cast<std::int32_t>(levelNumber / static_cast<std::int64_t>(chainLength) + 1);
}

}  // namespace

LevelAnalyticsPM::LevelAnalyticsPM(Ctx ctx) : _ctx(ctx) {
    // LevelLoop divides by the chain's length, so an empty chain is refused before anything is
    // reported.
    if (_ctx.Content->LevelDataChain.empty())
        throw std::invalid_argument("level analytics: the level chain is empty");
    AddForDisposal(_ctx.OnLevelCompleted->Subscribe([this] { SendCompleteLevelEvent(); }));
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] { SubscribeToZoneUnlocks(); }));
    _levelStartTime = RealTimeSeconds();
    SendStartLevelEvent();
}

void LevelAnalyticsPM::SubscribeToZoneUnlocks() {
    // A second loaded notice would otherwise add a second subscription and report each unlock
    // twice.
    if (_hearsZoneUnlocks)
        return;
    _hearsZoneUnlocks = true;
    // With skip: the last announcement of the build is not an unlock in play.
    AddForDisposal(_ctx.OnZoneUnlocked->SubscribeWithSkip([this](const ZoneConfigData* const& zone) {
        if (zone != nullptr)
            SendZoneUnlockEvent(*zone);
    }));
}

void LevelAnalyticsPM::SendStartLevelEvent() {
    _eventData.Clear();
    AddLevelParameters();
    Report("level_start");
}

void LevelAnalyticsPM::SendCompleteLevelEvent() {
    _eventData.Clear();
    AddLevelParameters();
    // The time is counted in seconds from this object's construction, not from the level's loaded
    // notice.
    _eventData.Set("result", "win")
        .Set("time", static_cast<float>(RealTimeSeconds() - _levelStartTime))
        .Set("progress", std::int32_t{100});
    Report("level_finish");
}

void LevelAnalyticsPM::SendZoneUnlockEvent(const ZoneConfigData& zoneConfigData) {
    _eventData.Clear();
    _eventData.Set("zone_id", zoneConfigData.InstanceID);
    Report("zone_unlock");
}

void LevelAnalyticsPM::AddLevelParameters() {
    // Index 0 is reported as number 1 and as "level_1".
    const std::int32_t number = LevelNumber(_ctx.LevelIndex);
    _eventData.Set("level_number", number)
        .Set("level_name", "level_" + std::to_string(number))
        .Set("level_count", _ctx.LevelCount->Value())
        .Set("level_diff", "normal")
        .Set("level_loop", LevelLoop(number, _ctx.Content->LevelDataChain.size()))
        .Set("level_random", false)
        .Set("level_type", "normal");
}

void LevelAnalyticsPM::Report(std::string_view eventName) {
    // Analytics is optional: without it the filled event is simply dropped.
    Engine::IAnalytics* analytics = _ctx.Services->Analytics;
    if (analytics == nullptr)
        return;
    analytics->ReportEvent(eventName, _eventData);
    analytics->SendEvents();
}

double LevelAnalyticsPM::RealTimeSeconds() const {
    return _ctx.Services->Scheduler->Time().RealTimeSeconds();
}

}  // namespace Tidewren

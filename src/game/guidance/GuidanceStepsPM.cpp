/*
 * Turns what happens in a level into step counts kept in the install's settings. Boarding the ship
 * and opening a zone go straight to Count. A drop in the purse goes through OnPurseChanged, which
 * picks the step from the resource's type, and CountVisit, which folds hand-overs close in time
 * into one visit. Zone and purse counting wait for the level's load.
 */
#include "game/guidance/GuidanceStepsPM.h"

#include "content/ResourceTypeParser.h"
#include "engine/loop/Scheduler.h"
#include "game/guidance/GuidanceRules.h"

namespace Tidewren {

GuidanceStepsPM::GuidanceStepsPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] { OnLevelLoaded(); }));
    AddForDisposal(_ctx.OnPlayerApproachedShip->Subscribe([this] { Count(GuidanceStep::BoardShip); }));
    AddForDisposal(_ctx.ResourcesAmount->ObserveReplace([this](const auto& replacement) {
        OnPurseChanged(replacement.Key, replacement.OldValue, replacement.NewValue);
    }));
}

// With skip: the last announcement of the build is no payment.
void GuidanceStepsPM::OnLevelLoaded() {
    // A second load announcement would subscribe to the zones again and count each payment twice.
    if (_loaded) return;
    _loaded = true;
    AddForDisposal(_ctx.OnZoneUnlocked->SubscribeWithSkip([this](const ZoneConfigData* const& zone) {
        if (zone != nullptr) Count(GuidanceStep::PayZone);
    }));
}

// Only farms take blocks, animals and food, and only traders crystals.
void GuidanceStepsPM::OnPurseChanged(ResourceType type, std::int32_t oldValue, std::int32_t newValue) {
    if (!_loaded || newValue >= oldValue || _ctx.LevelState->Value() != LevelState::LevelInProcess) return;
    if (type == ResourceType::Crystal) {
        CountVisit(GuidanceStep::SellAtTrader);
    } else if (type == ResourceType::Block || ResourceTypeParser::IsAnimalResource(type) ||
               ResourceTypeParser::IsFoodResource(type)) {
        CountVisit(GuidanceStep::SupplyFarm);
    }
}

void GuidanceStepsPM::CountVisit(GuidanceStep step) {
    const Engine::Ticks now = _ctx.Services->Scheduler->Time().Time;
    std::optional<Engine::Ticks>& last = _lastHandOver[static_cast<std::size_t>(step)];
    // Measured from the latest hand-over, not from the visit's first: at 0, 2 and 4 seconds it is
    // one visit, and one at 7 seconds starts the next.
    const bool newVisit = !last || now - *last >= Engine::SecondsToTicks(VisitGapSeconds);
    last = now;
    if (newVisit) Count(step);
}

void GuidanceStepsPM::Count(GuidanceStep step) {
    Settings settings = _ctx.Settings->Current();
    std::int32_t& done = settings.Guidance.DoneOf(step);
    // Leaves before Change, so with a limit of 2 the third step writes nothing.
    if (done >= LearnedAfterSteps) return;
    ++done;
    _ctx.Settings->Change(settings);
}

}  // namespace Tidewren

/*
 * Turns a level's events into calls on the audio service. The constructor makes the subscriptions,
 * Play sends an effect out, Due thins out repeats with one timestamp per kind of sound, and
 * HandOverPitch turns the gap between two hand-overs into a pitch step. Zone openings and the horn
 * wait for the flag that the loaded event sets as it starts the music; the ticks, blips and coins
 * do not look at it.
 */
#include "game/LevelSoundsPM.h"

#include <algorithm>
#include <cmath>

#include "content/SoundsContent.h"
#include "engine/audio/IAudio.h"
#include "engine/loop/Scheduler.h"

namespace Tidewren {

LevelSoundsPM::LevelSoundsPM(Ctx ctx) : _ctx(ctx) {
    if (_ctx.Services->Audio == nullptr)
        return;
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] {
        _levelLoaded = true;
        _ctx.Services->Audio->PlayMusicLoop(SoundNames::CalmMusic, MusicVolume);
    }));
    AddForDisposal(_ctx.OnZoneUnlocked->SubscribeWithSkip([this](const ZoneConfigData* const&) {
        if (_levelLoaded)
            Play(SoundNames::ZoneOpening, 0.0f, ZoneOpeningVolume);
    }));
    AddForDisposal(_ctx.OnShipShown->Subscribe([this] {
        if (_levelLoaded)
            Play(SoundNames::ShipHorn, 0.0f, ShipHornVolume);
    }));
    AddForDisposal(
        _ctx.OnResourceTransferComplete->SubscribeWithSkip([this](const ResourceType&) { OnHandOver(); }));
    AddForDisposal(_ctx.OnSwampTargetDetected->SubscribeWithSkip([this](ISwampTarget* const&) {
        // The flag is tested first, so a detection while nothing is being swamped leaves _lastTick
        // alone and cannot hold back the next real tick.
        if (_ctx.SwampingInProgress->Value() && Due(_lastTick, MinSecondsBetweenTicks)) {
            Play(SoundNames::SwampTick, 0.0f, TickVolume);
        }
    }));
    AddForDisposal(_ctx.ResourcesAmount->ObserveReplace([this](const auto& replacement) {
        if (replacement.Key == ResourceType::Coin)
            OnCoinsChanged(replacement.OldValue, replacement.NewValue);
    }));
    // The first coins can arrive as a new key rather than a changed one, so an add counts as a
    // rise from 0.
    AddForDisposal(
        _ctx.ResourcesAmount->ObserveAdd([this](const ResourceType& type, const std::int32_t& amount) {
            if (type == ResourceType::Coin)
                OnCoinsChanged(0, amount);
        }));
}

void LevelSoundsPM::Play(std::string_view effect, float pitch, float volume) {
    _ctx.Services->Audio->PlayEffect(effect, pitch, volume);
}

// A refusal leaves `last` as it was, so the gap runs from the last time this said yes, not from
// the last attempt: with a gap of 0.1, calls at 0, 0.06 and 0.12 s pass at 0 and 0.12.
bool LevelSoundsPM::Due(std::optional<Engine::Ticks>& last, double gap) const {
    const Engine::Ticks now = _ctx.Services->Scheduler->Time().Time;
    if (last && Engine::TicksToSeconds(now - *last) < gap)
        return false;
    last = now;
    return true;
}

float LevelSoundsPM::HandOverPitch(std::optional<double> secondsSinceLast) const {
    if (!secondsSinceLast || *secondsSinceLast > HandOverRunPause)
        return 0.0f;
    // Two hand-overs at the same tick have no gap to divide by; they count as the fastest pace.
    if (*secondsSinceLast <= 0.0)
        return 1.0f;
    // These floors keep both logarithms finite and the divisor above zero, even for paces set to
    // zero or equal to each other. With paces of 2 and 8, a gap of 0.25 s is a pace of 4, and log
    // 2 / log 4 gives a step of 0.5.
    const double slowest = std::max(0.01, static_cast<double>(_ctx.SlowestHandOverPace));
    const double fastest = std::max(slowest * 1.01, static_cast<double>(_ctx.FastestHandOverPace));
    const double pace = 1.0 / *secondsSinceLast;
    return static_cast<float>(std::clamp(std::log(pace / slowest) / std::log(fastest / slowest), 0.0, 1.0));
}

void LevelSoundsPM::OnHandOver() {
    const Engine::Ticks now = _ctx.Services->Scheduler->Time().Time;
    std::optional<double> since;
    if (_lastHandOver)
        since = Engine::TicksToSeconds(now - *_lastHandOver);
    _lastHandOver = now;
    // Hand-overs closer than a blip apart share it: the faster pace still
    // counts for the next one.
    if (!Due(_lastBlip, MinSecondsBetweenBlips))
        return;
    Play(SoundNames::HandOver, HandOverPitch(since), BlipVolume);
}

void LevelSoundsPM::OnCoinsChanged(std::int32_t before, std::int32_t after) {
    if (after > before && Due(_lastCoin, MinSecondsBetweenCoins))
        Play(SoundNames::Coin, 0.0f, CoinVolume);
}

}  // namespace Tidewren
